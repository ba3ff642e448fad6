#ifndef qTarnelLoadableModuleFactoryItem_h
#define qTarnelLoadableModuleFactoryItem_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkAbstractPluginFactory.h>

class qTarnelAbstractCoreModule;

/// \brief Item of the loadable module factory: one module library loaded
/// with the Qt plug-in loader.
///
/// Its instanciator takes the plug-in's root object as a module and completes
/// it: library path, interpreter extensions (unless the interpreter is
/// disabled), installed and built-in flags.
class QTARNELBASEQTCORE_EXPORT qTarnelLoadableModuleFactoryItem : public ctkFactoryPluginItem<qTarnelAbstractCoreModule>
{
public:
  typedef ctkFactoryPluginItem<qTarnelAbstractCoreModule> Superclass;
  qTarnelLoadableModuleFactoryItem();

protected:
  qTarnelAbstractCoreModule* instanciator() override;
};

#endif
