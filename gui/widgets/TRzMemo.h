// The framed memo: the framing family over the memo, with the caret's line and column and the clipboard state.
//
// GUI thread only.
#pragma once

#include <gui/widgets/FramedMemo.h>

#include <platform/vcl/TCustomMemo.h>

class TRzMemo : public FramedMemo<TMemo> {
public:
    using FramedMemo<TMemo>::FramedMemo;
};
