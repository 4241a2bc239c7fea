// The tab control tests' form: 400 x 400 with the fixed-metrics face at 10 pixels, where a "Tab" tab is 42 long and
// 16 thick, every 35.
#pragma once

#include "WidgetForm.h"

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/TRzPageControl.h>

#include <initializer_list>

class TabForm : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        form->SetBounds(0, 0, 400, 400);
        form->Font()->SetHeight(-10);
    }
    // A tab control at (0, 0) with a tab for each caption.
    TRzCustomTabControl* makeTabs(std::initializer_list<const char16_t*> captions, int width = 300, int height = 200)
    {
        auto* tabs = New<TRzCustomTabControl>(form);
        tabs->SetParent(form);
        tabs->SetBounds(0, 0, width, height);
        for (const char16_t* caption : captions)
            tabs->AddTab(caption);
        return tabs;
    }
    // A page control at (0, 0) with a page for each caption.
    TRzPageControl* makePages(std::initializer_list<const char16_t*> captions)
    {
        auto* pages = New<TRzPageControl>(form);
        pages->SetParent(form);
        pages->SetBounds(0, 0, 300, 200);
        for (const char16_t* caption : captions) {
            auto* page = New<TRzTabSheet>(form);
            page->SetCaption(caption);
            page->SetPageControl(pages);
        }
        return pages;
    }
};
