// The off-screen menu page builder: a template's items and a list of slide thumbnails, rendered page by page
// into picture files. No window; any one thread at a time.
#pragma once

#include <menudesigner/MenuLayer.h>

#include <memory>
#include <string>
#include <vector>

class CMenuPageBuilder {
public:
    CMenuPageBuilder();

    bool LoadTemplate(const std::u16string& folder);
    bool AddSlideThumbnail(const std::u16string& file, const std::u16string& name);
    int FrameNumber() const;
    bool FrameRect(int index, RECT* rect) const;
    bool ButtonRect(int kind, RECT* rect) const;
    int PageNumber() const;
    bool RenderPage(int first, const std::u16string& file);

    const std::vector<std::unique_ptr<CLayer>>& Items() const { return m_items; }

private:
    enum class PageType { Single, First, Middle, Last };
    PageType TypeOf(int first, int frames) const;

    std::vector<std::unique_ptr<CLayer>> m_items;
    Picture m_background;
    Picture m_page;
    std::vector<std::u16string> m_thumbnails;
    std::vector<std::u16string> m_names;
    int m_frames = 0;
};
