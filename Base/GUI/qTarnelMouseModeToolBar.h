#ifndef qTarnelMouseModeToolBar_h
#define qTarnelMouseModeToolBar_h

#include "qTarnelBaseQTGUIExport.h"

#include "qTarnelInteractionToolBar.h"

#include <QCursor>

class QMenu;
class qTarnelMouseModeToolBarPrivate;
class vtkKSDLInteractionNode;
class vtkKSDLScene;
class vtkTarnelApplicationLogic;

/// \brief Tool bar choosing what a left-click-and-drag in the views does:
/// transform the view, adjust window/level (three ways) or place control
/// points into the active place node.
///
/// A two-way binding to the scene's interaction node (the current mouse
/// mode) and selection node (the active place node and the placeable node
/// classes), both reached through the application logic: a change of either
/// node refreshes the check marks, the Place button and the cursor of the
/// views that follow the interaction node; a choice in the bar is written to
/// the nodes. Set the application logic before the scene.
class QTARNELBASEQTGUI_EXPORT qTarnelMouseModeToolBar : public qTarnelInteractionToolBar
{
  Q_OBJECT
  Q_PROPERTY(QString defaultPlaceClassName READ defaultPlaceClassName WRITE setDefaultPlaceClassName)
public:
  typedef qTarnelInteractionToolBar Superclass;
  qTarnelMouseModeToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qTarnelMouseModeToolBar(QWidget* parent = nullptr);
  ~qTarnelMouseModeToolBar() override;

  /// The node class made the active place class when the bar enters place
  /// mode while the selection node names none ("vtkKSDLMarkupsFiducialNode").
  QString defaultPlaceClassName() const;
  void setDefaultPlaceClassName(const QString& className);

  /// The first action of \a menu whose object name is \a className, or null.
  QAction* actionFromPlaceNodeClassName(QString className, QMenu* menu);

public slots:
  void switchToViewTransformMode();
  /// Gives \a cursor to every view that follows the bar's interaction node.
  void changeCursorTo(QCursor cursor);
  void switchPlaceMode();
  void setPersistence(bool persistent);
  void setAdjustWindowLevelMode(int mode);
  /// Shows or hides every markups tool bar ("MarkupsToolBar") of the main
  /// window.
  void toggleMarkupsToolBar();

protected slots:
  void updateWidgetFromKSDL() override;

protected:
  QScopedPointer<qTarnelMouseModeToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMouseModeToolBar);
  Q_DISABLE_COPY(qTarnelMouseModeToolBar);
};

#endif
