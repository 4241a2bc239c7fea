// Frame picture, mask and layers of a media item or an album frame in the project model.
#include <gui/app/model/TFrameInfo.h>

#include <gui/app/model/ModelText.h>

TPictureText::TPictureText()
{
    m_rec.m_Font.m_Color = 0xFF000000;
}

void TPictureText::Assign(const PictureTextRec* source)
{
    if (source)
        m_rec = *source;
}

std::u16string TPictureText::Caption() const
{
    return ReadText(m_rec.m_Caption);
}

void TPictureText::SetCaption(std::u16string_view value)
{
    StoreText(m_rec.m_Caption, value);
    m_rec.m_CaptionLength = static_cast<int>(FieldText(m_rec.m_Caption).size());
}

void TClipArt::Assign(const ClipArtRec* source)
{
    if (source)
        m_rec = *source;
}

void TClipArt::SetImage(std::u16string_view value)
{
    StoreText(m_rec.m_Image, value);
}

void TFrameInfo::Assign(const FrameInfoRec* source)
{
    if (!source || source == &m_rec)
        return;
    Unlink(m_pictureTexts, m_rec.m_Texts);
    Unlink(m_clipArts, m_rec.m_Clips);
    m_rec = *source;
    // The copy carries the source's own list pointers, replaced here by copies of those lists.
    LinkCopy(m_pictureTexts, m_rec.m_Texts, source->m_Texts);
    LinkCopy(m_clipArts, m_rec.m_Clips, source->m_Clips);
}

std::u16string TFrameInfo::MaskPath() const
{
    return ReadText(m_rec.m_MaskPath);
}

std::u16string TFrameInfo::FramePath() const
{
    return ReadText(m_rec.m_FramePath);
}

TPictureText* TFrameInfo::AddPictureText()
{
    return LinkNew(m_pictureTexts, m_rec.m_Texts).Add();
}

TClipArt* TFrameInfo::AddClipArt()
{
    return LinkNew(m_clipArts, m_rec.m_Clips).Add();
}
