#ifndef qKSDLLayoutManager_h
#define qKSDLLayoutManager_h

#include "qKSDLWidgetsExport.h"

#include <ctkLayoutFactory.h>

#include <QStringList>

class qKSDLLayoutManagerPrivate;
class qKSDLLayoutViewFactory;
class qKSDLPlotWidget;
class qKSDLSliceWidget;
class qKSDLTableWidget;
class qKSDLThreeDWidget;
class vtkCollection;
class vtkKSDLAbstractViewNode;
class vtkKSDLColorLogic;
class vtkKSDLLayoutLogic;
class vtkKSDLNode;
class vtkKSDLPlotViewNode;
class vtkKSDLScene;
class vtkKSDLTableViewNode;
class vtkKSDLViewNode;
class vtkRenderer;

/// \brief Lays the views of the scene's layout node out in the viewport.
///
/// The layout node's current description is rebuilt into a grid of view
/// widgets whenever the node changes; one registered view factory per kind
/// of view (3D, slice, table, plot) makes and keeps the widgets. Views are looked
/// up by kind, index, name and node; their rendering is paused and resumed
/// together.
class QKSDLWIDGETS_EXPORT qKSDLLayoutManager : public ctkLayoutFactory
{
  Q_OBJECT
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
  Q_PROPERTY(int layout READ layout WRITE setLayout NOTIFY layoutChanged DESIGNABLE false)
  Q_PROPERTY(int threeDViewCount READ threeDViewCount)
  Q_PROPERTY(int tableViewCount READ tableViewCount)
  Q_PROPERTY(int plotViewCount READ plotViewCount)

public:
  typedef ctkLayoutFactory Superclass;
  explicit qKSDLLayoutManager(QObject* parent = nullptr);
  explicit qKSDLLayoutManager(QWidget* viewport, QObject* parent);
  ~qKSDLLayoutManager() override;

  bool isEnabled() const;
  /// The layout node's current layout id; 14 without a layout node.
  int layout() const;

  Q_INVOKABLE void registerViewFactory(ctkLayoutViewFactory* viewFactory) override;
  Q_INVOKABLE QList<qKSDLLayoutViewFactory*> ksdlViewFactories() const;
  Q_INVOKABLE qKSDLLayoutViewFactory* ksdlViewFactory(const QString& viewClassName) const;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE vtkKSDLLayoutLogic* layoutLogic() const;

  Q_INVOKABLE QWidget* viewWidget(vtkKSDLNode* node) const;
  Q_INVOKABLE QList<QWidget*> viewWidgets() const;
  Q_INVOKABLE qKSDLSliceWidget* sliceWidget(const QString& name) const;
  Q_INVOKABLE QStringList sliceViewNames() const;
  Q_INVOKABLE int threeDViewCount() const;
  Q_INVOKABLE qKSDLThreeDWidget* threeDWidget(int id) const;
  Q_INVOKABLE qKSDLThreeDWidget* threeDWidget(const QString& name) const;
  Q_INVOKABLE int tableViewCount() const;
  Q_INVOKABLE qKSDLTableWidget* tableWidget(int id) const;
  Q_INVOKABLE int plotViewCount() const;
  Q_INVOKABLE qKSDLPlotWidget* plotWidget(int id) const;

  Q_INVOKABLE vtkCollection* ksdlSliceLogics() const;
  Q_INVOKABLE vtkCollection* ksdlViewLogics() const;

  /// The color logic kept by the plot view factory (not owned).
  Q_INVOKABLE void setKSDLColorLogic(vtkKSDLColorLogic* colorLogic);
  Q_INVOKABLE vtkKSDLColorLogic* ksdlColorLogic() const;

  Q_INVOKABLE vtkKSDLViewNode* activeKSDLThreeDViewNode() const;
  Q_INVOKABLE vtkRenderer* activeThreeDRenderer() const;
  Q_INVOKABLE vtkKSDLTableViewNode* activeKSDLTableViewNode() const;
  Q_INVOKABLE vtkRenderer* activeTableRenderer() const;
  Q_INVOKABLE vtkKSDLPlotViewNode* activeKSDLPlotViewNode() const;
  Q_INVOKABLE vtkRenderer* activePlotRenderer() const;

  /// How many pauses of all views are not resumed yet.
  int allViewsPauseRenderCount() const;

public Q_SLOTS:
  void setEnabled(bool enable);
  void setKSDLScene(vtkKSDLScene* scene);
  /// Switches the layout node to \a newLayout (2 when unknown), clearing
  /// the maximized views; the rebuild follows from the node's change.
  void setLayout(int newLayout);
  void addMaximizedViewNode(vtkKSDLAbstractViewNode* viewNode);
  void removeMaximizedViewNode(vtkKSDLAbstractViewNode* viewNode);
  void removeAllMaximizedViewNodes();
  void setLayoutNumberOfCompareViewRows(int num);
  void setLayoutNumberOfCompareViewColumns(int num);
  void resetThreeDViews();
  void resetSliceViews();
  void setRenderPaused(bool pause);
  void pauseRender();
  void resumeRender();

Q_SIGNALS:
  void layoutChanged(int);
  void activeKSDLThreeDViewNodeChanged(vtkKSDLViewNode* newActiveKSDLThreeDViewNode);
  void activeKSDLTableViewNodeChanged(vtkKSDLTableViewNode*);
  void activeKSDLPlotViewNodeChanged(vtkKSDLPlotViewNode*);
  void activeThreeDRendererChanged(vtkRenderer* newRenderer);
  void activeTableRendererChanged(vtkRenderer*);
  void activePlotRendererChanged(vtkRenderer*);
  /// For listeners and subclasses; this class does not emit it.
  void nodeAboutToBeEdited(vtkKSDLNode* node);

protected:
  qKSDLLayoutManager(qKSDLLayoutManagerPrivate* pimpl, QWidget* viewport, QObject* parent);

  QWidget* createViewport(const QDomElement& viewportElement, const QString& viewportName) override;
  /// Lays out the layout node's current description (taking changes made
  /// while disabled), or the description already set.
  void setupLayout() override;
  void onViewportChanged() override;
  void onViewportUsageChanged(const QString& viewportName) override;

  QScopedPointer<qKSDLLayoutManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutManager)
  Q_DISABLE_COPY(qKSDLLayoutManager)
};

#endif
