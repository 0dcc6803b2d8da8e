#pragma once

// A window whose closing may ask the user (unsaved changes). Ending the
// program asks every such window before it closes any, so that Storno at
// any question leaves every window as it was.
class ICloseQuery
{
public:
    virtual ~ICloseQuery() = default;
    // Asks what closing would ask: Ano saves, Ne is remembered for the
    // close that follows (which then asks nothing). False for Storno and for
    // a save that did not happen.
    virtual bool QueryClose() = 0;
    // The close did not happen after all: the next one asks again.
    virtual void ForgetCloseAnswer() = 0;
};
