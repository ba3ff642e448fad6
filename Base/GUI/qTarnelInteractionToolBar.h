#ifndef qTarnelInteractionToolBar_h
#define qTarnelInteractionToolBar_h

#include "qTarnelBaseQTGUIExport.h"

#include <QScopedPointer>
#include <QToolBar>

class qTarnelInteractionToolBarPrivate;
class vtkKSDLInteractionNode;
class vtkKSDLScene;
class vtkKSDLSelectionNode;
class vtkTarnelApplicationLogic;

/// \brief A tool bar bound to the scene's interaction node (the current
/// mouse mode) and selection node (the active place node and the placeable
/// node classes), both reached through the application logic.
///
/// The bar is disabled while the scene batch-processes and takes the logic's
/// nodes again when it ends; a change of either node refreshes it
/// (updateWidgetFromKSDL()). An action carrying an interaction mode as its
/// data switches the interaction node to that mode; entering place mode while
/// the selection node names no active place class makes the default place
/// class the active one. Set the application logic before the scene.
class QTARNELBASEQTGUI_EXPORT qTarnelInteractionToolBar : public QToolBar
{
  Q_OBJECT

public:
  typedef QToolBar Superclass;
  qTarnelInteractionToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qTarnelInteractionToolBar(QWidget* parent = nullptr);
  ~qTarnelInteractionToolBar() override;

  Q_INVOKABLE vtkKSDLInteractionNode* interactionNode() const;
  Q_INVOKABLE vtkKSDLSelectionNode* selectionNode() const;

public slots:
  /// Only records the logic; it is looked at by the next setKSDLScene().
  void setApplicationLogic(vtkTarnelApplicationLogic* logic);
  virtual void setKSDLScene(vtkKSDLScene* newScene);
  void setInteractionNode(vtkKSDLInteractionNode* interactionNode);
  void setSelectionNode(vtkKSDLSelectionNode* selectionNode);
  /// For the toggled(bool) signal of actions carrying an interaction mode as data.
  void interactionModeActionTriggered(bool toggled);

protected slots:
  /// Shows the state of the nodes (called on every change of them).
  virtual void updateWidgetFromKSDL();
  void onKSDLSceneStartBatchProcess();
  void onKSDLSceneEndBatchProcess();

protected:
  vtkTarnelApplicationLogic* applicationLogic() const;
  vtkKSDLScene* ksdlScene() const;
  /// The node class made the active place class when the bar enters place
  /// mode while the selection node names none ("vtkKSDLMarkupsFiducialNode").
  QString defaultPlaceClass() const;
  void setDefaultPlaceClass(const QString& className);
  /// Called with a new scene before the bar takes the logic's nodes, for the
  /// widgets of the bar that show the scene.
  virtual void onKSDLSceneChanged(vtkKSDLScene* newScene);

  QScopedPointer<qTarnelInteractionToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelInteractionToolBar);
  Q_DISABLE_COPY(qTarnelInteractionToolBar);
};

#endif
