// The load-time registration of the project-flag adapter factory in the host's
// interface dictionary: the library's only static object with a constructor.
#include "QORCrossmodContProjFlag.h"
#include "QORInterfaces.h"
#include "QORTie.h"
#include "QORVriToolsExport.h"

namespace {

QORFillDictionary RegisterProjectFlag() {
  // The implementation's meta class first: its late type is what the entry is for.
  QORMetaClass* implementationMeta = QORCrossmodContProjFlag::MetaObject();
  return QORFillDictionary(implementationMeta, QORIProjectFlag::MetaObject(),
                           &CreateTIEQORIProjectFlagQORCrossmodContProjFlag, nullptr, 1);
}

}  // namespace

// Built when the library is loaded; the entry stays in the dictionary at unload.
static QORFillDictionary _ProjectFlagRegistration = RegisterProjectFlag();
