#ifndef qTarnelAbstractModule_h
#define qTarnelAbstractModule_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelAbstractCoreModule.h>

#include <QIcon>
#include <QImage>

class QAction;
class qTarnelAbstractModulePrivate;

/// \brief Base of every module shown in the user interface: it adds an icon,
/// a logo and the module's action (the entry of menus and tool bars that
/// opens the module).
class QTARNELBASEQTGUI_EXPORT qTarnelAbstractModule : public qTarnelAbstractCoreModule
{
  Q_OBJECT
  Q_PROPERTY(QIcon icon READ icon)
  Q_PROPERTY(QImage logo READ logo)
public:
  typedef qTarnelAbstractCoreModule Superclass;
  explicit qTarnelAbstractModule(QObject* parent = nullptr);
  ~qTarnelAbstractModule() override;

  /// The default module icon (":Icons/Extension.png").
  virtual QIcon icon() const;
  /// A null image by default.
  virtual QImage logo() const;

  /// The module's action, made on the first call with the icon, title and
  /// index the module has then: object name "action<name>", data the module
  /// name, property "index" the module's index. Owned by the module.
  Q_INVOKABLE QAction* action();

protected:
  QScopedPointer<qTarnelAbstractModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractModule);
  Q_DISABLE_COPY(qTarnelAbstractModule);
};

#endif
