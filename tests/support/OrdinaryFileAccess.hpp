#pragma once

// While it lives, file permissions hold for this process as for an ordinary user, also when the
// tests run as root: the capabilities that override them are out of its effective set (and
// come back at the end). Needed to test a folder the game may not write, or a file it may not
// read.
class OrdinaryFileAccess {
public:
    OrdinaryFileAccess();
    ~OrdinaryFileAccess();
    OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
    OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

    // False when the capabilities could not be changed.
    bool holds() const { return changed; }

private:
    bool changed = false;
    unsigned int saved[2] = {};
};
