// The parent folder spelling reaches Qt's widget headers unless the fence stops it.
#include <QtWidgets/QWidget>
