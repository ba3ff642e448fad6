/*
 * Declares a widget that offers the entries of one color node in a list and tells its listeners
 * which one is current. Its state is in a private object behind d_ptr. Changes of the node come in
 * through updateWidgetFromKSDL(), a new current item through onCurrentIndexChanged(), which sends
 * currentColorChanged() in its three forms.
 */
#ifndef qKSDLLabelComboBox_h
#define qKSDLLabelComboBox_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class QComboBox;
class vtkKSDLColorNode;
class vtkKSDLNode;
class qKSDLLabelComboBoxPrivate;

/// \brief Drop-down list of the entries of one color node (label values
/// and/or names with a color swatch), optionally with a "None" item.
class QKSDLWIDGETS_EXPORT qKSDLLabelComboBox : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(int currentColor READ currentColor WRITE setCurrentColor NOTIFY currentColorChanged USER true)
  Q_PROPERTY(
    QString currentColorName READ currentColorName WRITE setCurrentColor NOTIFY currentColorChanged STORED false)
  Q_PROPERTY(int maximumColorCount READ maximumColorCount WRITE setMaximumColorCount)
  Q_PROPERTY(bool colorNameVisible READ colorNameVisible WRITE setColorNameVisible)
  Q_PROPERTY(bool labelValueVisible READ labelValueVisible WRITE setLabelValueVisible)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLLabelComboBox(QWidget* parent = nullptr);
  ~qKSDLLabelComboBox() override;

  virtual void printAdditionalInfo();

  vtkKSDLColorNode* ksdlColorNode() const;
  bool noneEnabled() const;
  void setNoneEnabled(bool enabled);
  // Index into the color node; -1 for None.
  int currentColor() const;
  QString currentColorName() const;
  int maximumColorCount() const;
  void setMaximumColorCount(int maximum);
  bool colorNameVisible() const;
  void setColorNameVisible(bool visible);
  bool labelValueVisible() const;
  void setLabelValueVisible(bool visible);

  /// The inner list (for callers and tests).
  QComboBox* comboBox() const;

Q_SIGNALS:
  // The color is invalid when the current item stands for no color.
  void currentColorChanged(const QColor& color);
  void currentColorChanged(const QString& name);
  void currentColorChanged(int index);

public Q_SLOTS:
  // Accepts a node of any class; one that is not a color node counts as null, which empties the
  // list and disables the widget.
  void setKSDLColorNode(vtkKSDLNode* newNode);
  void setCurrentColor(int index);
  void setCurrentColor(const QString& colorName);
  void updateWidgetFromKSDL();

private Q_SLOTS:
  void onCurrentIndexChanged(int index);

protected:
  QScopedPointer<qKSDLLabelComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLabelComboBox);
  Q_DISABLE_COPY(qKSDLLabelComboBox);
};

#endif
