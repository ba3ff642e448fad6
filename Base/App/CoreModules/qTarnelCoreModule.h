#ifndef qTarnelCoreModule_h
#define qTarnelCoreModule_h

#include "qTarnelModulesCoreExport.h"

#include <qTarnelAbstractModule.h>

#include <QScopedPointer>

class qTarnelCoreModulePrivate;

/// \brief Base of the modules compiled into the application itself.
///
/// Such modules are offered by qTarnelCoreModuleFactory rather than found
/// as plug-in files. Their setup() does nothing; subclasses give the title,
/// the panel and the logic.
class QTARNELMODULESCORE_EXPORT qTarnelCoreModule : public qTarnelAbstractModule
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModule Superclass;
  explicit qTarnelCoreModule(QObject* parent = nullptr);
  ~qTarnelCoreModule() override;

protected:
  void setup() override;

  QScopedPointer<qTarnelCoreModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreModule);
  Q_DISABLE_COPY(qTarnelCoreModule);
};

#endif
