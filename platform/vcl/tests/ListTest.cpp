// Lists of pointers: what Notify hears, owned objects freed on deletion only, bad indexes, and queues.
#include <platform/vcl/Exception.h>
#include <platform/vcl/TList.h>
#include <platform/vcl/tests/ExpectRaises.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Items are the addresses of the letters of this string, so the list reads back as text.
const char kLetters[] = "abcdefgh";
// Turns a letter into an item: 'c' gives the address of kLetters[2]. The same letter gives the
// same address each time, so searches by pointer find it. The letter must lie between 'a' and 'h'.
// The const is cast away because items are plain void pointers; the tests only read through them.
void* L(char letter)
{
    return const_cast<char*>(&kLetters[letter - 'a']);
}

// Null items have no letter to read, so they show as '_' and still count towards the length.
std::string Text(const TList& list)
{
    std::string text;
    for (int i = 0; i < list.Count(); ++i)
        text += list.Items(i) ? *static_cast<char*>(list.Items(i)) : '_';
    return text;
}

// Records what Notify hears as "+a" (added), "-a" (deleted) and "~a" (extracted).
class RecordingList : public TList {
public:
    // Clears here because a virtual call made from the base destructor would no longer reach this
    // class's Notify, and the last deletions would go unrecorded.
    ~RecordingList() override { Clear(); }
    std::string heard;

protected:
    // Reads the letter without a null check, so it relies on the list sending no notice for null
    // items, which the test below expects.
    void Notify(void* item, TListNotification action) override
    {
        heard += action == lnAdded ? '+' : action == lnDeleted ? '-' : '~';
        heard += *static_cast<char*>(item);
    }
};

TEST(Lists, NotifyHearsEveryChangeOfContent)
{
    struct Step {
        const char* name;
        std::function<void(TList&)> change;
        std::string text;
        std::string heard;
    };
    // The steps share one list, and text is its content afterwards. Replacing reports the old item
    // before the new one. The last step starts from "e__": adding f and then clearing gives
    // "+f-f-e", since items go from the end backwards and the two nulls pass silently.
    const Step steps[] = {
        {"add", [](TList& l) { l.Add(L('a')), l.Add(L('b')), l.Add(L('c')); }, "abc", "+a+b+c"},
        {"insert", [](TList& l) { l.Insert(1, L('d')); }, "adbc", "+d"},
        {"a null item is not heard", [](TList& l) { l.Add(nullptr); }, "adbc_", ""},
        {"pack", [](TList& l) { l.Pack(); }, "adbc", ""},
        {"delete", [](TList& l) { l.Delete(0); }, "dbc", "-a"},
        {"remove", [](TList& l) { EXPECT_EQ(l.Remove(L('b')), 1); }, "dc", "-b"},
        {"remove a stranger", [](TList& l) { EXPECT_EQ(l.Remove(L('h')), -1); }, "dc", ""},
        {"extract", [](TList& l) { EXPECT_EQ(l.Extract(L('d')), L('d')); }, "c", "~d"},
        {"replace an item", [](TList& l) { l.SetItems(0, L('e')); }, "e", "-c+e"},
        {"grow", [](TList& l) { l.SetCount(3); }, "e__", ""},
        {"clear", [](TList& l) { l.Add(L('f')), l.Clear(); }, "", "+f-f-e"},
    };
    RecordingList list;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Emptied before the step, so the expected text holds that step's notices alone.
        list.heard.clear();
        step.change(list);
        EXPECT_EQ(Text(list), step.text);
        EXPECT_EQ(list.heard, step.heard);
    }
}

TEST(Lists, ReorderAndSortWithoutNotices)
{
    RecordingList list;
    for (char letter : std::string("dbacb"))
        list.Add(L(letter));
    list.heard.clear();
    list.Exchange(0, 4);
    EXPECT_EQ(Text(list), "bbacd");
    // Move takes the item out before putting it back: "bbacd" becomes "bacd", and b inserted at
    // index 3 gives "bacbd".
    list.Move(0, 3);
    EXPECT_EQ(Text(list), "bacbd");
    // Compares the letters pointed at, not the addresses; a negative result puts a before b.
    list.Sort([](void* a, void* b) { return *static_cast<char*>(a) - *static_cast<char*>(b); });
    EXPECT_EQ(Text(list), "abbcd");
    EXPECT_EQ(list.heard, "");
    EXPECT_EQ(list.IndexOf(L('b')), 1) << "the first match";
    EXPECT_EQ(list.First(), L('a'));
    EXPECT_EQ(list.Last(), L('d'));
}

TEST(Lists, BadIndexesRaiseAndChangeNothing)
{
    TList list;
    list.Add(L('a'));
    struct Case {
        const char* name;
        std::function<void()> call;
        String message;
    };
    // The list holds one item, so index 1 is already bad for reading and deleting. Insert is tried
    // with 2, because 1 would append. Exchange names the index that is out of range, not the valid
    // 0.
    const Case cases[] = {
        {"read past the end", [&] { list.Items(1); }, u"List index out of bounds (1)"},
        {"read before the start", [&] { list.Items(-1); }, u"List index out of bounds (-1)"},
        {"insert past the end", [&] { list.Insert(2, L('b')); }, u"List index out of bounds (2)"},
        {"delete past the end", [&] { list.Delete(1); }, u"List index out of bounds (1)"},
        {"exchange", [&] { list.Exchange(0, 3); }, u"List index out of bounds (3)"},
        {"move", [&] { list.Move(0, 1); }, u"List index out of bounds (1)"},
        {"negative count", [&] { list.SetCount(-1); }, u"List count out of bounds (-1)"},
        {"capacity below the count", [&] { list.SetCapacity(0); }, u"List capacity out of bounds (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises<EListError>(c.call, c.message);
        EXPECT_EQ(Text(list), "a");
    }
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
}

// Counts living objects in a counter owned by the test, which must outlive them because it is held
// by reference.
class Counted : public TObject {
public:
    explicit Counted(int& alive) : m_alive(alive) { ++m_alive; }
    ~Counted() override { --m_alive; }

private:
    int& m_alive;
};

TEST(Lists, AnObjectListFreesWhatItDeletesWhileItOwns)
{
    int alive = 0;
    auto* extracted = new Counted(alive);
    auto* kept = new Counted(alive);
    {
        TObjectList list;
        EXPECT_TRUE(list.OwnsObjects());
        list.Add(new Counted(alive));
        list.Add(new Counted(alive));
        list.Add(extracted);
        // The two objects made above plus the two made in place.
        EXPECT_EQ(alive, 4);
        list.Delete(0);
        EXPECT_EQ(alive, 3) << "deleted: freed";
        EXPECT_EQ(list.Extract(extracted), extracted);
        EXPECT_EQ(alive, 3) << "extracted: handed back";
        // The count rises to 4 with the new object and falls back to 3 when the replaced one is
        // freed.
        list.SetItems(0, new Counted(alive));
        EXPECT_EQ(alive, 3) << "replaced: the old one freed";

        list.SetOwnsObjects(false);
        list.Add(kept);
        list.Remove(kept);
        EXPECT_EQ(alive, 3) << "not owning: left alone";
        // Ownership must be back on before the block ends, or the one item still in the list would
        // leak and the count would stay at 3.
        list.SetOwnsObjects(true);
    }
    EXPECT_EQ(alive, 2) << "the list frees what it holds when it goes";
    // Both left the list without being freed, so the test has to free them itself.
    extracted->Free();
    kept->Free();
    EXPECT_EQ(alive, 0);
}

TEST(Lists, AQueueIsFirstInFirstOut)
{
    TQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr) << "empty";
    EXPECT_EQ(queue.Peek(), nullptr);
    EXPECT_EQ(queue.Push(L('a')), L('a'));
    queue.Push(L('b'));
    queue.Push(L('c'));
    EXPECT_TRUE(queue.AtLeast(3));
    EXPECT_FALSE(queue.AtLeast(4));
    EXPECT_EQ(queue.Peek(), L('a'));
    EXPECT_EQ(queue.Count(), 3) << "Peek leaves the item in";
    std::string order;
    // Pop returns null once the queue is empty, which ends the loop; a null item in the queue
    // would end it early too.
    while (void* item = queue.Pop())
        order += *static_cast<char*>(item);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(queue.Count(), 0);
}

} // namespace
