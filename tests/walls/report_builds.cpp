// Builds with the flags of the report engine: the probes that fail, fail for the wall alone.
#include "report/Engine.h"
#include <QPdfWriter>
