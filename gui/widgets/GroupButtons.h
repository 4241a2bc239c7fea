// The group rule of the buttons that stay down (the bitmap button, the push button, the tool button): a button that
// goes down tells its siblings of the same group, each of its own class by its own message, and the one that was
// down rises; all take the sender's AllowAllUp.
#pragma once

#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TWinControl.h>

// Sends `message` (the group index and the sender) to every control beside `sender`; nothing outside a group or
// without a parent.
inline void BroadcastGroupPress(TControl* sender, UINT message, int groupIndex)
{
    if (groupIndex == 0 || !sender->Parent())
        return;
    TMessage press{message, WPARAM(groupIndex), reinterpret_cast<LPARAM>(sender), 0};
    sender->Parent()->Broadcast(press);
}

// A sibling's press reaching `self`: of its group, it takes the sender's AllowAllUp and, when the sender is down,
// rises from down. True when it rose (the caller shows it up).
template<class Button>
bool FollowGroupPress(const TMessage& press, const Button* self, int groupIndex, bool& down, bool& allowAllUp)
{
    const auto* sender = reinterpret_cast<const Button*>(press.LParam);
    if (int(press.WParam) != groupIndex || !sender || sender == self)
        return false;
    const bool rises = sender->Down() && down;
    if (rises)
        down = false;
    allowAllUp = sender->AllowAllUp();
    return rises;
}
