// An album of the project model.
#include <gui/app/model/TSlide.h>

#include <gui/app/model/ModelText.h>
#include <gui/app/model/TDisk.h>

#include <algorithm>
#include <iterator>

// m_rec is declared before m_option and m_mpeg, so it is already zero-filled when they take its
// address.
TSlide::TSlide() : m_option(&m_rec.m_Option), m_mpeg(TMpeg::CreateOn(&m_rec.m_Body))
{
    m_rec.m_Body.m_Kind = 0;
}

void TSlide::Assign(const SlideRec* source)
{
    if (!source || source == &m_rec)
        return;
    m_mpeg->Clear();
    // Copied field by field: assigning the whole record would overwrite the pointers and lists in
    // m_Body that m_mpeg's wrappers keep in step with their own objects.
    m_rec.m_Option.m_CutAudio = source->m_Option.m_CutAudio;
    m_rec.m_Option.m_LoopAudio = source->m_Option.m_LoopAudio;
    std::copy(std::begin(source->m_Name), std::end(source->m_Name), m_rec.m_Name);
    std::copy(std::begin(source->m_OutPut), std::end(source->m_OutPut), m_rec.m_OutPut);
    std::copy(std::begin(source->m_Thumbnail), std::end(source->m_Thumbnail), m_rec.m_Thumbnail);
    // Also replaces the album's m_Kind with that of the source.
    m_mpeg->Assign(&source->m_Body);
}

std::u16string TSlide::Name() const
{
    return ReadText(m_rec.m_Name);
}

void TSlide::SetName(std::u16string_view value)
{
    StoreText(m_rec.m_Name, value);
}

void TSlide::SetThumbnail(std::u16string_view value)
{
    StoreText(m_rec.m_Thumbnail, value);
}

std::u16string TSlide::ThumbnailPath() const
{
    const std::u16string_view thumbnail = FieldText(m_rec.m_Thumbnail);
    return thumbnail.empty() ? std::u16string() : ProjectTempPath + std::u16string(thumbnail);
}
