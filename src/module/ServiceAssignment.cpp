// Copy assignment of the two service classes: they hold no data, so there is nothing
// to copy.
#include "QORMisc.h"
#include "QORVriIntServices.h"

QORMisc& QORMisc::operator=(const QORMisc&) { return *this; }

QORVriIntServices& QORVriIntServices::operator=(const QORVriIntServices&) { return *this; }
