#pragma once
#include "framework/TGradeDados.h"

namespace zanto::framework {

// The plain data grid. Enter moves it to its next column, and the detail form's read-only mode
// makes it read-only; other dataset views are left alone by both.
class TDBGrid : public TGradeDados {
    Q_OBJECT
public:
    explicit TDBGrid(const QString& name, QWidget* parent = nullptr);
};

} // namespace zanto::framework
