#ifndef qKSDLModelInfoWidget_h
#define qKSDLModelInfoWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class vtkKSDLModelNode;
class vtkKSDLNode;
class qKSDLModelInfoWidgetPrivate;

/// \brief Read-only facts about the mesh of a model node: mesh kind, surface
/// area and volume, point and cell counts (by cell kind for surfaces), the
/// largest cell, scalar components and the file the model is stored in.
///
/// Nothing is computed while the widget is hidden: showing it refreshes it.
class QKSDLWIDGETS_EXPORT qKSDLModelInfoWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLModelInfoWidget(QWidget* parent = nullptr);
  ~qKSDLModelInfoWidget() override;

  /// The node shown (null when none or deleted).
  vtkKSDLModelNode* ksdlModelNode() const;

public Q_SLOTS:
  /// Shows \a node when it is a model node, none otherwise.
  void setKSDLModelNode(vtkKSDLNode* node);
  void setKSDLModelNode(vtkKSDLModelNode* node);

protected Q_SLOTS:
  void updateWidgetFromKSDL();

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qKSDLModelInfoWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLModelInfoWidget);
  Q_DISABLE_COPY(qKSDLModelInfoWidget);
};

#endif
