// The motions of the catalogue: the built-in table and the exports over the motion table.
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>

#include <cstddef>

namespace {

constexpr EffectRect kWhole{0, 0, 0, 0};
// Moves x and y in by a sixteenth and takes twice that off the width and height, so the centre
// stays where it is.
constexpr EffectRect kInset{0.0625f, 0.0625f, -0.125f, -0.125f};

// Builds a row at compile time. N counts the terminator of the literal, so the loop copies it too,
// and a name too long for m_szName fails to compile instead of overrunning. The control rectangles
// stay zero.
template<size_t N>
constexpr MotionRec line(UINT id, const char16_t (&name)[N], EffectRect from, EffectRect to)
{
    MotionRec motion{};
    motion.m_ID = id;
    for (size_t i = 0; i < N; ++i)
        motion.m_szName[i] = name[i];
    motion.m_Type = 1;
    motion.from = from;
    motion.to = to;
    return motion;
}

template<size_t N>
constexpr MotionRec rotateAndZoom(UINT id, const char16_t (&name)[N], EffectRect from, EffectRect to, float degrees)
{
    // Starts from a plain row, then changes the type and puts the angle into ctrl2.x; the other
    // control values stay zero.
    MotionRec motion = line(id, name, from, to);
    motion.m_Type = 5;
    motion.ctrl2.x = degrees;
    return motion;
}

// Pans start off the inset picture (x, y 0 .. 0.125) and end on it; the "2" rows move the whole picture.
constexpr MotionRec kBuiltIn[kBuiltInMotionCount] = {
    {0, u"None", 0, kWhole, kWhole, {}, {}, {}},
    line(1, u"Zoom In", kWhole, kInset),
    line(2, u"Zoom Out", kInset, kWhole),
    line(3, u"Left To Right", {0.125f, 0.0625f, -0.125f, -0.125f}, kInset),
    line(4, u"Right To Left", {0, 0.0625f, -0.125f, -0.125f}, kInset),
    line(5, u"Top To Bottom", {0.0625f, 0.125f, -0.125f, -0.125f}, kInset),
    line(6, u"Bottom To Top", {0.0625f, 0, -0.125f, -0.125f}, kInset),
    line(7, u"Left&Top To Right&Bottom", {0.125f, 0.125f, -0.125f, -0.125f}, kInset),
    line(8, u"Right&Bottom To Left&Top", {0, 0, -0.125f, -0.125f}, kInset),
    line(9, u"Right&Top To Left&Bottom", {0, 0.125f, -0.125f, -0.125f}, kInset),
    line(10, u"Left&Bottom To Right&Top", {0.125f, 0, -0.125f, -0.125f}, kInset),
    line(11, u"Zoom In 2", {-0.0625f, -0.0625f, 0.125f, 0.125f}, kWhole),
    line(12, u"Zoom Out 2", kWhole, {-0.0625f, -0.0625f, 0.125f, 0.125f}),
    line(13, u"Left To Right 2", {0.125f, 0, 0, 0}, kWhole),
    line(14, u"Right To Left 2", {-0.125f, 0, 0, 0}, kWhole),
    line(15, u"Top To Bottom 2", {0, 0.125f, 0, 0}, kWhole),
    line(16, u"Bottom To Top 2", {0, -0.125f, 0, 0}, kWhole),
    line(17, u"Left&Top To Right&Bottom 2", {0.125f, 0.125f, 0, 0}, kWhole),
    line(18, u"Right&Bottom To Left&Top 2", {-0.125f, -0.125f, 0, 0}, kWhole),
    line(19, u"Right&Top To Left&Bottom 2", {-0.125f, 0.125f, 0, 0}, kWhole),
    line(20, u"Left&Bottom To Right&Top 2", {0.125f, -0.125f, 0, 0}, kWhole),
    rotateAndZoom(21, u"Rotato & Zoom in", kInset, {0.125f, 0.125f, -0.25f, -0.25f}, 22.25f),
    rotateAndZoom(22, u"Rotato & Zoom Out", {0.125f, 0.125f, -0.25f, -0.25f}, kInset, -22.25f),
};

// A slot the catalogue has filled: a built-in motion or one of the designed ones.
bool isFilled(UINT id)
{
    // Identifiers 23 to 99 fail both tests. With two designed motions, 101 is filled and 102 is
    // not.
    return id < kBuiltInMotionCount ||
           (id >= kCustomMotionBase && id - kCustomMotionBase < CustomEffects().m_MotionCount);
}

} // namespace

// Returns a reference to the whole array, so its length stays part of the type and nothing is
// copied.
const MotionRec (&BuiltInMotions())[kBuiltInMotionCount]
{
    return kBuiltIn;
}

int GetMotionIntramuralCount()
{
    return static_cast<int>(kBuiltInMotionCount);
}

int GetMotionCustomCount()
{
    return static_cast<int>(CustomEffects().m_MotionCount);
}

const WCHAR* GetMotionName(UINT id)
{
    if (id >= kMotionSlots)
        return u"Ivaild Parameter";
    // Reads the shared motion table, not kBuiltIn, for built-in motions as well. Only the upper
    // limit is tested, because a slot that is not filled still has a name field to point to.
    return CustomEffects().m_Motions[id].m_szName;
}

MotionRec* GetMotionInfomation(MotionRec* destination, UINT id)
{
    if (!destination || !isFilled(id))
        return nullptr;
    *destination = CustomEffects().m_Motions[id];
    return destination;
}

int GetNewMotionInfomationId()
{
    // The count doubles as the next free slot: two designed motions give 102, and 200 of them
    // reach 300, which gives -1. Nothing is reserved until a save raises the count.
    const UINT id = kCustomMotionBase + CustomEffects().m_MotionCount;
    return id < kMotionSlots ? static_cast<int>(id) : -1;
}

UINT CheckMotionId(UINT id)
{
    // The base is tested first, so the subtraction cannot wrap. "None" passes the other branch and
    // gives 0, the same answer as an unknown identifier.
    if (id >= kCustomMotionBase)
        return id - kCustomMotionBase < CustomEffects().m_MotionCount ? id : 0;
    return id < kBuiltInMotionCount ? id : 0;
}

int ConvertMotionIdToIndex(UINT id)
{
    // 78 is the base 100 less the 22 built-in motions listed before it, so 100 becomes 22 and 101
    // becomes 23. The identifier is not checked: 23 to 99 name no motion and would give indexes
    // that belong to designed ones, so pass only identifiers that CheckMotionId accepts.
    return id < kCustomMotionBase ? static_cast<int>(id) - 1 : static_cast<int>(id) - 78;
}

int ConvertMotionIndexToId(UINT index)
{
    // The inverse: index 21 gives 22, the last built-in motion, and index 22 gives 100. Index 0
    // gives 1, since "None" is not listed.
    return index < kBuiltInMotionCount - 1 ? static_cast<int>(index) + 1 : static_cast<int>(index) + 78;
}
