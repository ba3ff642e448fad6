#ifndef qTarnelVolumesModuleWidget_h
#define qTarnelVolumesModuleWidget_h

#include "qTarnelVolumesModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelVolumesModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Volumes module: the volumes of the scene in a subject
/// hierarchy tree, the selected volume's information and display, and the
/// conversion of a scalar volume into a label map and back.
class QTARNELVOLUMESMODULE_EXPORT qTarnelVolumesModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelVolumesModuleWidget(QWidget* parent = nullptr);
  ~qTarnelVolumesModuleWidget() override;

  /// Selects the first volume of the tree when nothing is selected.
  void enter() override;
  /// Selects a volume, or the volume of a volume display node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void nodeSelectionChanged(vtkKSDLNode* node);
  void updateWidgetFromKSDL();
  /// Converts the selected volume into the target chosen, or replaces it by
  /// a volume of the other kind.
  void convertVolume();
  /// Expanding the colour legend section of a volume without a legend makes
  /// one, hidden until switched on in the section.
  void colorLegendCollapsibleButtonCollapsed(bool state);

protected:
  void setup() override;

  QScopedPointer<qTarnelVolumesModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumesModuleWidget);
  Q_DISABLE_COPY(qTarnelVolumesModuleWidget);
};

#endif
