#pragma once
// The database fixtures with what the widget tests use beside them: the dialog watcher.
#include "support/BaseFramework.h"
#include "support/ModalWatch.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
