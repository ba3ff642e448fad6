#ifndef qKSDLScreenShotDialog_p_h
#define qKSDLScreenShotDialog_p_h

#include "qKSDLLayoutManager.h"
#include "qKSDLScreenShotDialog.h"
#include "ui_qKSDLScreenShotDialog.h"

#include <vtkSmartPointer.h>

#include <QPointer>

#include <functional>

class QButtonGroup;
class QWidget;
class vtkRenderWindow;

class QKSDLWIDGETS_EXPORT qKSDLScreenShotDialogPrivate : public Ui_qKSDLScreenShotDialog
{
  Q_DECLARE_PUBLIC(qKSDLScreenShotDialog);

protected:
  qKSDLScreenShotDialog* const q_ptr;

public:
  explicit qKSDLScreenShotDialogPrivate(qKSDLScreenShotDialog& object);
  void init();
  void setWidgetEnabled(bool enabled);
  /// The widget to capture for a widget type and its render window (null
  /// for the full layout); false when the layout manager is gone or the
  /// layout shows no such view.
  bool viewToCapture(int type, QWidget*& widget, vtkRenderWindow*& renderWindow) const;

  /// Asks for the image file name (parent, caption, proposed name, filter);
  /// the standard save-file dialog unless replaced.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> SaveFileNameProvider;

  QPointer<qKSDLLayoutManager> LayoutManager;
  vtkSmartPointer<vtkImageData> ImageData;
  QVariant Data;
  QButtonGroup* WidgetTypeGroup = nullptr;
  int LastWidgetType = qKSDLScreenShotDialog::FullLayout;
};

#endif
