#ifndef qKSDLScreenShotDialog_p_h
#define qKSDLScreenShotDialog_p_h

#include "qKSDLScreenShotDialog.h"
#include "ui_qKSDLScreenShotDialog.h"

#include <vtkSmartPointer.h>

#include <QPointer>

#include <functional>

class QButtonGroup;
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
  /// for the full layout); false when there is nothing to capture. Reads
  /// the layout manager unless replaced.
  std::function<bool(int type, QWidget*& widget, vtkRenderWindow*& renderWindow)> ViewResolver;
  /// Asks for the image file name (parent, caption, proposed name, filter);
  /// the standard save-file dialog unless replaced.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> SaveFileNameProvider;

  QPointer<QObject> LayoutManager;
  qKSDLLayoutManager* LayoutManagerPointer = nullptr;
  vtkSmartPointer<vtkImageData> ImageData;
  QVariant Data;
  QButtonGroup* WidgetTypeGroup = nullptr;
  int LastWidgetType = qKSDLScreenShotDialog::FullLayout;
};

#endif
