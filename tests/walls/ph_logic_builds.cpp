// Builds with the flags of the pH logic: the probes that fail, fail for the wall alone.
#include "ph/WeighingController.h"
#include <QObject>
