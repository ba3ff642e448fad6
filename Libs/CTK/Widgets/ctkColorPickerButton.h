#ifndef ctkColorPickerButton_h
#define ctkColorPickerButton_h

#include "ctkWidgetsExport.h"

#include <QColor>
#include <QPushButton>
#include <QScopedPointer>

class ctkColorPickerButtonPrivate;

/// \brief A push button showing a colour swatch (and the colour's name);
/// clicking it opens a colour dialog.
class CTKWIDGETS_EXPORT ctkColorPickerButton : public QPushButton
{
  Q_OBJECT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
  Q_PROPERTY(QString colorName READ colorName WRITE setColorName NOTIFY colorNameChanged)
  Q_PROPERTY(bool displayColorName READ displayColorName WRITE setDisplayColorName DESIGNABLE true)
  Q_PROPERTY(ColorDialogOptions dialogOptions READ dialogOptions WRITE setDialogOptions)

public:
  enum ColorDialogOption
  {
    ShowAlphaChannel = 0x00000001,
    NoButtons = 0x00000002,
    DontUseNativeDialog = 0x00000004,
    UseCTKColorDialog = 0x00000008,
  };
  Q_DECLARE_FLAGS(ColorDialogOptions, ColorDialogOption)
  Q_FLAG(ColorDialogOptions)

  explicit ctkColorPickerButton(QWidget* parent = nullptr);
  explicit ctkColorPickerButton(const QString& text, QWidget* parent = nullptr);
  ctkColorPickerButton(const QColor& color, const QString& text, QWidget* parent = nullptr);
  ~ctkColorPickerButton() override;

  QColor color() const;
  QString colorName() const;
  bool displayColorName() const;
  void setDialogOptions(const ColorDialogOptions& options);
  ColorDialogOptions dialogOptions() const;

  QSize sizeHint() const override;

public Q_SLOTS:
  /// Sets the colour; colorChanged is emitted only when it differs.
  void setColor(const QColor& color);
  void setColorName(const QString& name);
  void setDisplayColorName(bool displayColorName);
  /// Opens the colour dialog; the chosen colour (if any) becomes the colour.
  void changeColor();

Q_SIGNALS:
  void colorChanged(QColor color);
  void colorNameChanged(QString colorName);

protected Q_SLOTS:
  void onToggled(bool change = true);

protected:
  void paintEvent(QPaintEvent* event) override;

  QScopedPointer<ctkColorPickerButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkColorPickerButton)
  Q_DISABLE_COPY(ctkColorPickerButton)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkColorPickerButton::ColorDialogOptions)

#endif
