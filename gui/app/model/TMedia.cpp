// A media item of the project model.
#include <gui/app/model/TMedia.h>

#include <gui/app/model/ModelText.h>
#include <gui/app/model/TDisk.h>

#include <platform/win32/Format.h>

namespace {

bool isMediaType(int type)
{
    // The last test takes a whole numeric run, so it depends on the order of the constants: a new
    // value placed inside the run is accepted without any change here.
    return type == kMediaPicture || type == kMediaVideo || (type >= kMediaBlank && type <= kMediaGradient3);
}

void checkMediaType(int type)
{
    if (!isMediaType(type))
        throw Exception(FormatW(u"Unsupported Type:%d", type));
}

bool isColorType(int type)
{
    // MakeParameter gives a ColorRec to this range alone. An accepted type that is neither
    // picture, video nor in this range keeps a null m_Parameter.
    return type >= kMediaColor && type <= kMediaGradient3;
}

} // namespace

void TFilter::Assign(const FilterRec* source)
{
    if (source)
        m_rec = *source;
}

int TFilter::Params(int i) const
{
    // The record holds four parameters. Index 4 or -1 reads as 0, which a caller can't tell from a
    // stored 0, and SetParams ignores the same indexes silently.
    return i >= 0 && i < 4 ? m_rec.m_Param[i] : 0;
}

void TFilter::SetParams(int i, int value)
{
    if (i >= 0 && i < 4)
        m_rec.m_Param[i] = value;
}

TFilter* TFilterList::AddCopy(const FilterRec& source)
{
    TFilter* filter = Add();
    filter->Assign(&source);
    return filter;
}

TPictureParameter::TPictureParameter() = default;

std::unique_ptr<TPictureParameter> TPictureParameter::CreateOn(PictureParameterRec* record)
{
    return std::unique_ptr<TPictureParameter>(new TPictureParameter(record));
}

void TPictureParameter::Assign(const PictureParameterRec* source)
{
    if (source)
        *m_rec = *source;
}

std::u16string TPictureParameter::OldFile() const
{
    return ReadText(m_rec->m_OldFile);
}

void TPictureParameter::SetOldFile(std::u16string_view value)
{
    StoreText(m_rec->m_OldFile, value);
}

TVideoAudio::TVideoAudio()
{
    m_rec.m_Use = -1;
    m_rec.m_Volume = 100;
}

void TVideoAudio::Assign(const VideoAudioRec* source)
{
    if (!source || source == &m_rec)
        return;
    m_rec = *source;
    // The copy carries the source's own list pointer, replaced here by a copy of that list.
    LinkCopy(m_volEffects, m_rec.m_Effects, source->m_Effects);
}

TVideoParameter::TVideoParameter() = default;

std::unique_ptr<TVideoParameter> TVideoParameter::CreateOn(VideoParameterRec* record)
{
    return std::unique_ptr<TVideoParameter>(new TVideoParameter(record));
}

TVideoParameter::~TVideoParameter()
{
    // The sound description is always this object's own, also over a borrowed record.
    if (m_videoAudio)
        m_rec->m_Audio = nullptr;
}

void TVideoParameter::Assign(const VideoParameterRec* source)
{
    if (!source || source == m_rec)
        return;
    *m_rec = *source;
    // The struct copy has just put the source's sound pointer into this record, so it must be
    // replaced before anything uses it, or two objects would share one sound description.
    LinkCopy(m_videoAudio, m_rec->m_Audio, source->m_Audio);
}

std::u16string TVideoParameter::File() const
{
    return ReadText(m_rec->m_File);
}

void TVideoParameter::SetFile(std::u16string_view value)
{
    StoreText(m_rec->m_File, value);
}

void TVideoParameter::SetHasAudio(bool value)
{
    // Having sound means having the record itself. Turning it off drops its volume and effects, so
    // turning it on again starts from the TVideoAudio defaults, with volume 100.
    if (value)
        LinkNew(m_videoAudio, m_rec->m_Audio);
    else
        Unlink(m_videoAudio, m_rec->m_Audio);
}

TMedia::TMedia(int Type)
{
    checkMediaType(Type);
    // The type must be stored before MakeParameter, which reads it from the record to choose what
    // to create.
    m_rec->m_Type = Type;
    MakeParameter();
    m_rec->m_Stretch.m_Width = 1.0f;
    m_rec->m_Stretch.m_Height = 1.0f;
    m_transition = std::make_unique<TTransition>(&m_rec->m_Transition);
}

// Picture and video parameters get views on the borrowed record. For a colour type m_color stays
// empty and the colour is reached only through m_Parameter, so Assign tests the type and that
// pointer, not m_color.
TMedia::TMedia(MediaRec* borrowed) : TRecordHolder(borrowed)
{
    checkMediaType(borrowed->m_Type);
    if (borrowed->m_Type == kMediaPicture)
        m_pictureParameter = TPictureParameter::CreateOn(static_cast<PictureParameterRec*>(borrowed->m_Parameter));
    else if (borrowed->m_Type == kMediaVideo)
        m_videoParameter = TVideoParameter::CreateOn(static_cast<VideoParameterRec*>(borrowed->m_Parameter));
    // A view on the record's own transition frees nothing, and callers count on every item having one.
    m_transition = std::make_unique<TTransition>(&m_rec->m_Transition);
}

std::unique_ptr<TMedia> TMedia::CreateOn(MediaRec* record)
{
    return std::unique_ptr<TMedia>(new TMedia(record));
}

// The members are destroyed after this body has run, so the links are cleared first and a borrowed
// record that lives on is not left pointing at freed objects.
TMedia::~TMedia()
{
    // Only what this object made is unlinked: over a borrowed record the rest is its owner's.
    if (m_filters)
        m_rec->m_Filters = nullptr;
    if (m_texts)
        m_rec->m_Texts = nullptr;
    if (m_music)
        m_rec->m_Music = nullptr;
    if (m_frameInfo)
        m_rec->m_FrameInfo = nullptr;
}

void TMedia::MakeParameter()
{
    // The link is cleared before its holders are freed, and it stays null for a type that has no
    // parameter record.
    m_rec->m_Parameter = nullptr;
    m_pictureParameter.reset();
    m_videoParameter.reset();
    m_color.reset();
    if (m_rec->m_Type == kMediaPicture) {
        m_pictureParameter = std::make_unique<TPictureParameter>();
        m_rec->m_Parameter = m_pictureParameter->Rec();
    } else if (m_rec->m_Type == kMediaVideo) {
        m_videoParameter = std::make_unique<TVideoParameter>();
        m_rec->m_Parameter = m_videoParameter->Rec();
    } else if (isColorType(m_rec->m_Type)) {
        m_color = std::make_unique<ColorRec>();
        m_rec->m_Parameter = m_color.get();
    }
}

void TMedia::Assign(const MediaRec* source)
{
    if (!source || source == m_rec)
        return;
    // A refused type throws here, before anything is removed, so the item keeps its old content.
    checkMediaType(source->m_Type);
    // These removals come before the struct copy, while the record's links still point at this
    // item's own parts.
    RemoveTexts();
    RemoveFilters();
    RemoveMusic();
    RemoveFrameInfo();
    // Both values are saved because the struct copy overwrites them. When a picture item takes
    // over a video record, the types differ and MakeParameter swaps the parameter object; with
    // equal types the existing one is kept and refilled.
    const int ownType = m_rec->m_Type;
    void* const ownParameter = m_rec->m_Parameter;
    *m_rec = *source;
    // The copy carries the source's own pointers; each is replaced by this item's own record or a copy.
    m_rec->m_Parameter = ownParameter;
    m_rec->m_Music = nullptr;
    m_rec->m_Filters = nullptr;
    m_rec->m_Texts = nullptr;
    m_rec->m_FrameInfo = nullptr;
    if (m_rec->m_Type != ownType)
        MakeParameter();
    // AddMusic throws when a music item exists, so this relies on RemoveMusic having run above.
    if (source->m_Music)
        AddMusic()->Assign(source->m_Music);
    LinkCopy(m_filters, m_rec->m_Filters, source->m_Filters);
    LinkCopy(m_texts, m_rec->m_Texts, source->m_Texts);
    LinkCopy(m_frameInfo, m_rec->m_FrameInfo, source->m_FrameInfo);
    // The parameter's content comes last, once MakeParameter has settled which holder exists. The
    // item's type now equals the source's, which is what makes these casts valid.
    if (m_pictureParameter)
        m_pictureParameter->Assign(static_cast<const PictureParameterRec*>(source->m_Parameter));
    else if (m_videoParameter)
        m_videoParameter->Assign(static_cast<const VideoParameterRec*>(source->m_Parameter));
    else if (isColorType(m_rec->m_Type) && m_rec->m_Parameter && source->m_Parameter)
        *static_cast<ColorRec*>(m_rec->m_Parameter) = *static_cast<const ColorRec*>(source->m_Parameter);
}

std::u16string TMedia::File() const
{
    return ReadText(m_rec->m_File);
}

void TMedia::SetFile(std::u16string_view value)
{
    StoreText(m_rec->m_File, value);
}

std::u16string TMedia::TempFilePath() const
{
    // The two are simply joined, so ProjectTempPath must end with a separator. The result follows
    // the project open at the time of the call and changes when another one is opened.
    return ProjectTempPath + File();
}

std::u16string TMedia::Caption() const
{
    return ReadText(m_rec->m_Caption);
}

void TMedia::SetCaption(std::u16string_view value)
{
    StoreText(m_rec->m_Caption, value);
}

TFilter* TMedia::AddFilter()
{
    return LinkNew(m_filters, m_rec->m_Filters).Add();
}

TFilter* TMedia::AddFilterCopy(const FilterRec& source)
{
    return LinkNew(m_filters, m_rec->m_Filters).AddCopy(source);
}

TMusic* TMedia::AddMusic()
{
    // An item holds one music record at most; a caller that wants to replace it must call
    // RemoveMusic first.
    if (m_music)
        throw Exception(u"The music already exists");
    return &LinkNew(m_music, m_rec->m_Music);
}
