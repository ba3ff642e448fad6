#ifndef qTarnelViewersToolBar_h
#define qTarnelViewersToolBar_h

#include "qTarnelBaseQTGUIExport.h"

#include <QToolBar>

class qTarnelViewersToolBarPrivate;
class vtkKSDLScene;
class vtkTarnelApplicationLogic;

/// \brief Tool bar of the slice views' crosshair and slice intersections.
///
/// Its crosshair button shows or hides the crosshair and its menu chooses
/// the crosshair style, its thickness and whether moving it makes the slice
/// views jump to it; these live on the scene's crosshair nodes. Its
/// slice-intersections button shows or hides the intersection lines and its
/// menu chooses their line style and thickness and the interaction handles;
/// these live in the application logic. Set the application logic before
/// the scene.
class QTARNELBASEQTGUI_EXPORT qTarnelViewersToolBar : public QToolBar
{
  Q_OBJECT
public:
  typedef QToolBar Superclass;
  qTarnelViewersToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qTarnelViewersToolBar(QWidget* parent = nullptr);
  ~qTarnelViewersToolBar() override;

public slots:
  /// Only records the logic.
  void setApplicationLogic(vtkTarnelApplicationLogic* logic);
  void setKSDLScene(vtkKSDLScene* newScene);

protected:
  QScopedPointer<qTarnelViewersToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelViewersToolBar);
  Q_DISABLE_COPY(qTarnelViewersToolBar);
};

#endif
