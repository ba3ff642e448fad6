/*
 * Holds the form's generated widgets and the observed view node, and refreshes the form from that
 * node.
 */
#ifndef qKSDLThreeDViewInformationWidget_p_h
#define qKSDLThreeDViewInformationWidget_p_h

#include "qKSDLThreeDViewInformationWidget.h"
#include "ui_qKSDLThreeDViewInformationWidget.h"

#include <ctkVTKObject.h>

#include <vtkWeakPointer.h>

#include <QObject>

class QKSDLWIDGETS_EXPORT qKSDLThreeDViewInformationWidgetPrivate : public QObject,
                                                                    public Ui_qKSDLThreeDViewInformationWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLThreeDViewInformationWidget);

protected:
  qKSDLThreeDViewInformationWidget* const q_ptr;

public:
  explicit qKSDLThreeDViewInformationWidgetPrivate(qKSDLThreeDViewInformationWidget& object);
  void setupUi(qKSDLWidget* widget);

  /* Weak, so the form does not keep the node alive, and a deleted node reads as null. */
  vtkWeakPointer<vtkKSDLViewNode> ViewNode;

public Q_SLOTS:
  /* Runs on the node's modified event and directly when the node is replaced. */
  void updateWidgetFromKSDLViewNode();
};

#endif
