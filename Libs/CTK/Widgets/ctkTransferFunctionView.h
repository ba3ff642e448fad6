/*
 * Declares a graphics view that creates its own scene and refits it on show and resize events.
 */
#ifndef ctkTransferFunctionView_h
#define ctkTransferFunctionView_h

#include "ctkWidgetsExport.h"

#include <QGraphicsView>
#include <QScopedPointer>

class ctkTransferFunctionScene;
class ctkTransferFunctionViewPrivate;

/// \brief Shows a ctkTransferFunctionScene filling the whole view: the
/// scene rectangle follows the view's size.
class CTKWIDGETS_EXPORT ctkTransferFunctionView : public QGraphicsView
{
  Q_OBJECT

public:
  explicit ctkTransferFunctionView(QWidget* parent = nullptr);
  ~ctkTransferFunctionView() override;

  // Owned by the view. An item added later keeps its own rectangle until the scene is next fitted,
  // by a show, a resize or fitItems().
  ctkTransferFunctionScene* transferFunctionScene() const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QScopedPointer<ctkTransferFunctionViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkTransferFunctionView)
  Q_DISABLE_COPY(ctkTransferFunctionView)
};

#endif
