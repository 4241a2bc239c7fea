// The masked edit without masks: an edit whose text is never checked against a pattern, kept for the
// validation-error operation that framed edits override.
//
// GUI thread only.
#pragma once

#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomEdit.h>

// Input a masked edit refused.
class TOVARI_EXPORT EDBEditError : public Exception {
public:
    explicit EDBEditError(String message) : Exception(std::move(message)) {}
};

class TOVARI_EXPORT TCustomMaskEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;

protected:
    // The text failed the check: a beep, then EDBEditError "Invalid input value". Nothing here calls it (there
    // is no mask to fail); a subclass may, and may give its own message.
    virtual void ValidateError();
};
