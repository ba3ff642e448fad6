#ifndef qKSDLLayoutViewFactory_h
#define qKSDLLayoutViewFactory_h

#include "qKSDLWidgetsExport.h"

#include <ctkLayoutViewFactory.h>
#include <ctkVTKObject.h>

#include <QStringList>

class qKSDLLayoutManager;
class qKSDLLayoutViewFactoryPrivate;
class vtkKSDLAbstractViewNode;
class vtkKSDLScene;
class vtkObject;
class vtkRenderer;

/// \brief Base of the view factories of the layout manager: one view widget
/// per view node of the factory's kind in the scene.
///
/// A widget is made when its node arrives in the scene (or when a layout
/// names the node), kept hidden until a layout places it, and deleted when
/// the node leaves the scene. The factory also tracks an active view node.
class QKSDLWIDGETS_EXPORT qKSDLLayoutViewFactory : public ctkLayoutViewFactory
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString viewClassName READ viewClassName)

public:
  typedef ctkLayoutViewFactory Superclass;
  explicit qKSDLLayoutViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutViewFactory() override;

  /// Class name of the view nodes handled; empty in the base (no node).
  virtual QString viewClassName() const;
  /// True for a node of viewClassName() or a subclass.
  virtual bool isViewNodeSupported(vtkKSDLAbstractViewNode* viewNode) const;

  bool isElementSupported(QDomElement layoutElement) override;
  void beginSetupLayout() override;
  void setupView(QDomElement viewElement, QWidget* view) override;

  Q_INVOKABLE qKSDLLayoutManager* layoutManager() const;
  Q_INVOKABLE void setLayoutManager(qKSDLLayoutManager* manager);
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  Q_INVOKABLE int viewCount() const;
  /// The id-th widget in registry order (the order the widgets were made);
  /// null when out of range.
  Q_INVOKABLE QWidget* viewWidget(int id) const;
  Q_INVOKABLE QWidget* viewWidget(vtkKSDLAbstractViewNode* node) const;
  /// The widget of the first node named \a name.
  Q_INVOKABLE QWidget* viewWidget(const QString& name) const;
  Q_INVOKABLE QWidget* viewWidgetByLayoutLabel(const QString& layoutLabel) const;
  vtkKSDLAbstractViewNode* viewNode(QWidget* widget) const;
  QStringList viewNodeNames() const;

  vtkKSDLAbstractViewNode* activeViewNode() const;
  void setActiveViewNode(vtkKSDLAbstractViewNode* node);
  /// First renderer of the active view, null when none.
  virtual vtkRenderer* activeRenderer() const;

public Q_SLOTS:
  virtual void setKSDLScene(vtkKSDLScene* scene);
  virtual void onNodeAdded(vtkObject* scene, vtkObject* node);
  virtual void onNodeRemoved(vtkObject* scene, vtkObject* node);
  virtual void onNodeModified(vtkObject* node);
  virtual void onViewNodeAdded(vtkKSDLAbstractViewNode* node);
  virtual void onViewNodeRemoved(vtkKSDLAbstractViewNode* node);
  virtual void onViewNodeModified(vtkKSDLAbstractViewNode* node);
  virtual void onSceneModified();

Q_SIGNALS:
  void viewCreated(QWidget* createdView);
  void activeViewNodeChanged(vtkKSDLAbstractViewNode*);

protected:
  QWidget* createViewFromXML(QDomElement layoutElement) override;
  QList<QWidget*> createViewsFromXML(QDomElement layoutElement) override;

  virtual vtkKSDLAbstractViewNode* viewNodeFromXML(QDomElement layoutElement);
  virtual QList<vtkKSDLAbstractViewNode*> viewNodesFromXML(QDomElement layoutElement);
  /// Makes the widget of a node; the base makes none.
  virtual QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode);
  /// Deletes the widget of a node (subclasses do their bookkeeping first).
  virtual void deleteView(vtkKSDLAbstractViewNode* viewNode);

  /// The parent of new view widgets: the manager's viewport, when any.
  QWidget* viewParent() const;

  QScopedPointer<qKSDLLayoutViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutViewFactory)
  Q_DISABLE_COPY(qKSDLLayoutViewFactory)
};

#endif
