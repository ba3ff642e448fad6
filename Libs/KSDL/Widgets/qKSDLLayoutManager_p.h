#ifndef qKSDLLayoutManager_p_h
#define qKSDLLayoutManager_p_h

//  This file is not part of the public interface of the library: the
//  application's layout manager derives its private part from it.

#include "qKSDLLayoutManager.h"
#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>

#include <QByteArray>
#include <QDomDocument>
#include <QMap>
#include <QObject>
#include <QPointer>

class vtkKSDLLayoutNode;
class vtkObject;

class QKSDLWIDGETS_EXPORT qKSDLLayoutManagerPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLLayoutManager)

protected:
  qKSDLLayoutManager* const q_ptr;

public:
  explicit qKSDLLayoutManagerPrivate(qKSDLLayoutManager& object);
  ~qKSDLLayoutManagerPrivate() override;

  virtual void init();

  bool isBatchProcessing() const;
  void setKSDLLayoutNode(vtkKSDLLayoutNode* node);
  void updateLayoutInternal();
  /// The description of the layout node's current layout (with its
  /// maximized view), as a document.
  QDomDocument layoutDocumentFromNode() const;

  /// A secondary viewport: its window (dock widget or separate window), the
  /// widget in it given to the layout, and the geometry saved on hiding.
  struct ViewportInfo
  {
    QPointer<QWidget> Window;
    QPointer<QWidget> Viewport;
    QByteArray SavedGeometry;
  };

  vtkKSDLScene* Scene = nullptr;
  vtkKSDLLayoutNode* LayoutNode = nullptr;
  vtkSmartPointer<vtkKSDLLayoutLogic> LayoutLogic;
  bool Enabled = true;
  QMap<QString, ViewportInfo> Viewports;
  int PauseRenderCount = 0;
  /// True while setupLayout() takes the node's description.
  bool SettingUpLayout = false;
  /// True from the clearing of the layout when the scene starts closing
  /// until the next set-up: the base still holds the description, but no
  /// view is placed.
  bool LayoutCleared = false;

public Q_SLOTS:
  void onNodeAddedEvent(vtkObject* scene, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* scene, vtkObject* node);
  void onSceneAboutToBeClosedEvent();
  void onSceneClosedEvent();
  void onSceneRestoredEvent();
  void onLayoutNodeModifiedEvent(vtkObject* layoutNode);
  void updateLayoutFromKSDLScene();
  void onActiveThreeDViewNodeChanged(vtkKSDLAbstractViewNode* node);
  void onActiveTableViewNodeChanged(vtkKSDLAbstractViewNode* node);
  void onActivePlotViewNodeChanged(vtkKSDLAbstractViewNode* node);
  void updateSegmentationControls();
};

#endif
