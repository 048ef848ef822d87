#pragma once
#include <QString>

namespace zanto::module {

// What the data module needs of the grids' localiser, which lives with the grids.
class GridTexts {
public:
    virtual ~GridTexts() = default;
    // False (and nothing changes) when the file does not exist or holds no language.
    virtual bool load(const QString& path) = 0;
    virtual void setActive(bool on) = 0;
};

} // namespace zanto::module
