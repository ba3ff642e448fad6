#ifndef qTarnelIconComboBox_h
#define qTarnelIconComboBox_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <ctkComboBox.h>

/// \brief A combo box whose popup is a grid of icons: eight icons a row, at
/// most five rows, the current item over the combo box.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelIconComboBox : public ctkComboBox
{
  Q_OBJECT

public:
  typedef ctkComboBox Superclass;
  explicit qTarnelIconComboBox(QWidget* parent = nullptr);
  ~qTarnelIconComboBox() override;

  void showPopup() override;

  /// Rows the popup has for \a itemCount items (one per eight, at most five).
  static int popupRowCount(int itemCount);
  /// Row height factor of the popup: 1.2 with texts under the icons, 1.05 without.
  static double popupRowHeightFactor(bool firstItemHasText);

private:
  Q_DISABLE_COPY(qTarnelIconComboBox);
};

#endif
