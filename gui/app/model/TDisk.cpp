// The root of the project model, the open project, and loading and opening project files.
#include <gui/app/model/TDisk.h>

#include <gui/app/model/ModelText.h>

#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>

std::unique_ptr<TDisk> CurrentDisk;
std::u16string ProjectTempPath;

namespace {

constexpr std::u16string_view kTempFolder = u"Temp/";

std::u16string withSeparator(std::u16string_view folder)
{
    std::u16string result(folder);
    if (result.empty() || result.back() != u'/')
        result += u'/';
    return result;
}

std::u16string_view trimBlanks(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

void setDefaults(SettingRec& setting)
{
    setting.m_RandTranstion = -1;
    setting.m_FrameRateA = 10;
    setting.m_FrameRateB = 1;
    setting.m_Quality = 1;
    setting.m_Fidelity = 1;
    setting.m_AudioQuality = 1;
    setting.m_OutFormat = 0;
    setting.m_DefaultFormat = 8;
    setting.m_DefaultNorm = 1;
    setting.m_DefaultAspect = 2;
    setting.m_DefaultAudioSamples = 48000;
}

} // namespace

std::unique_ptr<TSlideList> TSlideList::CreateOn(SlideList* record)
{
    if (record->m_Count != 0)
        throw Exception(u"Slide List should be zero..");
    return std::unique_ptr<TSlideList>(new TSlideList(record));
}

TDisk::TDisk() : m_setting(&m_rec.m_Setting), m_slides(TSlideList::CreateOn(&m_rec.m_Slides))
{
    setDefaults(m_rec.m_Setting);
    const std::u16string folder = withSeparator(WritableProgramFolder());
    StoreText(m_rec.m_Setting.m_ProjectPath, folder);
    ProjectTempPath = folder + std::u16string(kTempFolder);
}

std::unique_ptr<TDisk> TDisk::CreateIn(std::u16string_view Folder)
{
    const std::u16string folder = withSeparator(trimBlanks(Folder));
    // A path cut to fit would name another folder: the project's files would go there.
    if (folder.size() >= std::size(DiskRec{}.m_Setting.m_ProjectPath))
        throw Exception(FormatW(u"Project folder too long: %s", folder.c_str()));
    std::unique_ptr<TDisk> disk(new TDisk());
    StoreText(disk->m_rec.m_Setting.m_ProjectPath, folder);
    ProjectTempPath = folder + std::u16string(kTempFolder);
    return disk;
}

TDisk::~TDisk()
{
    // Albums, settings, then menus, as the engine's tree was built.
    m_slides.reset();
    Unlink(m_menus, m_rec.m_Menus);
}

void TDisk::Assign(const DiskRec* source)
{
    if (!source || source == &m_rec)
        return;
    m_rec.m_Setting = source->m_Setting;
    LinkCopy(m_menus, m_rec.m_Menus, source->m_Menus);
    if (source->m_Slides.m_Count < 1)
        m_slides->Clear();
    else
        m_slides->Assign(&source->m_Slides);
}

std::unique_ptr<TDisk> LoadDisk(std::string_view Path)
{
    const DiskRec* loaded = LoadDiskFromXmlFile(ToUtf16(Path).c_str());
    if (!loaded)
        return nullptr;
    auto disk = std::make_unique<TDisk>();
    disk->Assign(loaded);
    return disk;
}

bool OpenDisk(std::string_view Path, std::unique_ptr<TDisk>& Previous)
{
    const std::u16string previousTempPath = ProjectTempPath;
    std::unique_ptr<TDisk> opened = LoadDisk(Path);
    if (!opened) {
        // The engine dropped its current project and took the refused file's folder for its work files when it
        // began to read: it goes back to the project that stays open, or every later preview is refused.
        if (CurrentDisk) {
            SetDisk(CurrentDisk->Rec());
            SetProjectTempPath(previousTempPath);
        } else {
            ProjectTempPath = previousTempPath;
        }
        return false;
    }
    Previous = std::move(CurrentDisk);
    CurrentDisk = std::move(opened);
    SetDisk(CurrentDisk->Rec());
    ProjectTempPath =
        std::u16string(FieldText(CurrentDisk->Rec()->m_Setting.m_ProjectPath)) + std::u16string(kTempFolder);
    return true;
}

void SetProjectTempPath(std::u16string_view Path)
{
    ProjectTempPath = std::u16string(Path);
    SetTempPath(ProjectTempPath.c_str());
}
