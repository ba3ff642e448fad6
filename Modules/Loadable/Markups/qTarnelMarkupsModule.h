#ifndef qTarnelMarkupsModule_h
#define qTarnelMarkupsModule_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qKSDLMarkupsToolBar;
class qTarnelMarkupsModulePrivate;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;

/// \brief The Markups module: markups of every type placed, listed, edited,
/// measured, loaded and saved. At set-up it registers the markups
/// displayable manager of slice and 3D views, the markups, annotation and
/// writer file types, the markups tool bar of the main window and the
/// "Markups" subject hierarchy plug-in; each scene it receives restores the
/// default display properties from the user settings ("Markups/...").
class QTARNELMARKUPSMODULE_EXPORT qTarnelMarkupsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "showMarkups")
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)
  Q_PROPERTY(bool toolBarVisible READ isToolBarVisible WRITE setToolBarVisible)
  Q_PROPERTY(bool autoShowToolBar READ autoShowToolBar WRITE setAutoShowToolBar)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelMarkupsModule(QObject* parent = nullptr);
  ~qTarnelMarkupsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

  /// The markups tool bar (never null while the module exists).
  Q_INVOKABLE qKSDLMarkupsToolBar* toolBar();
  Q_INVOKABLE bool isToolBarVisible();
  Q_INVOKABLE bool autoShowToolBar();
  /// Shows the tool bar of the loaded Markups module when it shows itself
  /// automatically; false when there is no Markups module.
  Q_INVOKABLE static bool showMarkups(vtkKSDLMarkupsNode* markupsNode);

  /// The 30 default display keys of the group "Markups" of the user
  /// settings into \a markupsDisplayNode (only the keys that exist).
  static void readDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode);
  /// All 30 keys from \a markupsDisplayNode.
  static void writeDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setToolBarVisible(bool visible);
  void setAutoShowToolBar(bool autoShow);

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelMarkupsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMarkupsModule);
  Q_DISABLE_COPY(qTarnelMarkupsModule);
};

#endif
