/*
 * Combines the generated form with a QObject, so the form's widgets are direct members and signals
 * can be connected to the slots here.
 */
#ifndef qKSDLSliceWidget_p_h
#define qKSDLSliceWidget_p_h

#include "qKSDLSliceWidget.h"
#include "ui_qKSDLSliceWidget.h"

#include <ctkVTKObject.h>

#include <QObject>

class QKSDLWIDGETS_EXPORT qKSDLSliceWidgetPrivate : public QObject, public Ui_qKSDLSliceWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceWidget);

protected:
  qKSDLSliceWidget* const q_ptr;

public:
  explicit qKSDLSliceWidgetPrivate(qKSDLSliceWidget& object);
  ~qKSDLSliceWidgetPrivate() override;

  // Being virtual, it reaches a subclass's version only once construction of that subclass's
  // private object has begun.
  virtual void init();

  /// \a size in device pixels (rounded half away from zero).
  static QSize deviceSize(const QSize& size, double devicePixelRatio);

  Qt::Orientation SliceOffsetSliderOrientation = Qt::Horizontal;

public Q_SLOTS:
  void setSliceViewSize(const QSize& size);
  void resetSliceViewSize();
  void endProcessing();
  void setImageDataConnection(vtkAlgorithmOutput* connection);
};

#endif
