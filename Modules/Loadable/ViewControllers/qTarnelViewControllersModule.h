#ifndef qTarnelViewControllersModule_h
#define qTarnelViewControllersModule_h

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class QSettings;
class vtkKSDLAbstractViewNode;
class vtkKSDLPlotViewNode;
class vtkKSDLSliceNode;
class vtkKSDLViewNode;

/// \brief The View Controllers module: one panel with the controller bar of
/// every slice, 3D and plot view, and the user's preferred look of new views.
///
/// The preferences live in the user settings, in the groups
/// "DefaultSliceView", "Default3DView" and "DefaultPlotView". Each time the
/// module gets a scene it reads the slice and 3D groups into the scene's
/// default view nodes, writes the nodes' values back (so that every key
/// exists afterwards) and resets every view node of the scene to them.
/// A key missing from the settings leaves the node as the scene made it.
class qTarnelViewControllersModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelViewControllersModule(QObject* parent = nullptr);
  ~qTarnelViewControllersModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QIcon icon() const override;

  /// Reads "DefaultSliceView": "Orientation" chooses the screen convention
  /// of the scene's default orientation presets, then the slice edge in 3D
  /// and the common keys go to \a defaultViewNode.
  void readDefaultSliceViewSettings(vtkKSDLSliceNode* defaultViewNode);
  static void readDefaultThreeDViewSettings(vtkKSDLViewNode* defaultViewNode);
  static void writeDefaultSliceViewSettings(vtkKSDLSliceNode* defaultViewNode);
  static void writeDefaultThreeDViewSettings(vtkKSDLViewNode* defaultViewNode);
  /// The plot view group holds the common keys only. Not called by the
  /// module itself.
  void readDefaultPlotViewSettings(vtkKSDLPlotViewNode* defaultViewNode);
  void writeDefaultPlotViewSettings(vtkKSDLPlotViewNode* defaultViewNode);
  /// The orientation marker type and size and the ruler type, in the group
  /// \a settings has begun.
  static void readCommonViewSettings(vtkKSDLAbstractViewNode* defaultViewNode, QSettings& settings);
  static void writeCommonViewSettings(vtkKSDLAbstractViewNode* defaultViewNode, QSettings& settings);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelViewControllersModule);
};

#endif
