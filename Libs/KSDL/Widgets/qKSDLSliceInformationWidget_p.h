/*
 * Holds the form's controls and a weak pointer to the slice node, and is a QObject so that node
 * events can call its update slot.
 */
#ifndef qKSDLSliceInformationWidget_p_h
#define qKSDLSliceInformationWidget_p_h

#include "qKSDLSliceInformationWidget.h"
#include "ui_qKSDLSliceInformationWidget.h"

#include <ctkVTKObject.h>

#include <vtkWeakPointer.h>

#include <QButtonGroup>
#include <QObject>

class qKSDLSliceInformationWidgetPrivate : public QObject, public Ui_qKSDLSliceInformationWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceInformationWidget);

protected:
  qKSDLSliceInformationWidget* const q_ptr;

public:
  explicit qKSDLSliceInformationWidgetPrivate(qKSDLSliceInformationWidget& object);
  void setupUi(qKSDLWidget* widget);

  /* Not owned: it becomes null when the node is deleted, so check it before use. */
  vtkWeakPointer<vtkKSDLSliceNode> SliceNode;
  QButtonGroup* SliceSpacingModeGroup = nullptr;

public Q_SLOTS:
  void updateWidgetFromKSDLSliceNode();
};

#endif
