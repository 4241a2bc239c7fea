/*
 * Produces picture files without an editor window. OutputPictureFile first checks whether the
 * media would change the picture at all, then renders it through a temporary document;
 * RotatePictureFile works on the file with GDI+ alone.
 */
#include <pictureeditor/OffscreenOutput.h>

#include <pictureeditor/CDocumentData.h>

namespace {

bool EmptyPath(const WCHAR* path)
{
    return path[0] == 0;
}

// Whether the media's own picture, as it is, is already the result.
bool NothingToDo(const MediaRec& media)
{
    const FrameInfoRec* info = media.m_FrameInfo;
    const bool plain_frame =
        !info || (EmptyPath(info->m_FramePath) && EmptyPath(info->m_MaskPath) && !info->m_Texts && !info->m_Clips);
    if (!plain_frame)
        return false;
    if (media.m_Type != kMediaPicture || !media.m_Parameter)
        return true;
    const RectRec& cut = static_cast<const PictureParameterRec*>(media.m_Parameter)->m_Cut;
    // The cut is in fractions of the picture: 0, 0, 1, 1 is whole, while a width of 0.9 is a crop.
    // The negated tests make a NaN count as uncropped.
    const bool whole = !(cut.m_X > 0) && !(cut.m_Y > 0) && !(cut.m_Width < 1) && !(cut.m_Height < 1);
    const bool no_filters = !media.m_Filters || media.m_Filters->m_Count == 0;
    return whole && no_filters;
}

} // namespace

int OutputPictureFile(MediaRec* media, const WCHAR* picture_file, const WCHAR* output_file, int frame_index)
{
    if (!media || !output_file || NothingToDo(*media))
        return 0;
    CDocumentData document(PhotoDecode::FullSize);
    // Run does nothing with an empty table, so the filters are loaded before the document takes
    // the media.
    document.Filters().Load();
    // The document writes into the record only when asked; an off-screen render leaves the host's record alone.
    if (!document.SetDocumentData(media, picture_file, frame_index))
        return 0;
    return document.ExportPictureFile(output_file) ? 1 : 0;
}

int RotatePictureFile(const WCHAR* source, const WCHAR* output, int frame_index, int type)
{
    if (type < 0 || type > 7 || !source || !output)
        return 0;
    Gdiplus::Bitmap picture(source);
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetType() == Gdiplus::ImageTypeUnknown)
        return 0;
    // A negative index selects the first frame; one past the last fails and gives 0.
    if (picture.SelectActiveFrame(&Gdiplus::FrameDimensionPage, UINT(frame_index > 0 ? frame_index : 0)) != Gdiplus::Ok)
        return 0;
    if (picture.RotateFlip(static_cast<Gdiplus::RotateFlipType>(type)) != Gdiplus::Ok)
        return 0;
    // GDI+ keeps the source file locked while `picture` lives, so `output` must name a different
    // file.
    return picture.Save(output, &Gdiplus::EncoderJpegClsid) == Gdiplus::Ok ? 1 : 0;
}
