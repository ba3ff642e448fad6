/*
 * Keeps a font behind a push button and shows it as text built from a format string. A click runs
 * browseFont(), whose accepted choice goes through setCurrentFont(); that method stores the font,
 * rebuilds the text and then emits the change signal. A new format rebuilds the text without that
 * signal.
 */
#include "ctkFontButton.h"

#include <QFontDialog>

class ctkFontButtonPrivate
{
  Q_DECLARE_PUBLIC(ctkFontButton);

protected:
  ctkFontButton* const q_ptr;

public:
  explicit ctkFontButtonPrivate(ctkFontButton& object)
    : q_ptr(&object)
  {
  }
  void updateText();

  QFont Font;
  QString FontTextFormat = QStringLiteral("fff sss");
};

// Fills in a copy of the format, so the tokens are still there for the next call. With the format
// "fff sss biu", a bold 10 point font of the family Sans gives "Sans 10 b--".
void ctkFontButtonPrivate::updateText()
{
  Q_Q(ctkFontButton);
  QString text = FontTextFormat;
  text.replace(QLatin1String("fff"), Font.family());
  text.replace(QLatin1String("sss"), QString::number(Font.pointSize()));
  text.replace(QLatin1String("www"), QString::number(Font.weight()));
  QString flags;
  flags += Font.bold() ? QLatin1Char('b') : QLatin1Char('-');
  flags += Font.italic() ? QLatin1Char('i') : QLatin1Char('-');
  flags += Font.underline() ? QLatin1Char('u') : QLatin1Char('-');
  text.replace(QLatin1String("biu"), flags);
  q->setText(text);
}

ctkFontButton::ctkFontButton(QWidget* parent)
  : QPushButton(parent)
  , d_ptr(new ctkFontButtonPrivate(*this))
{
  Q_D(ctkFontButton);
  d->Font = font();
  d->updateText();
  connect(this, &QPushButton::clicked, this, &ctkFontButton::browseFont);
}

ctkFontButton::ctkFontButton(const QFont& currentFont, QWidget* parent)
  : ctkFontButton(parent)
{
  setCurrentFont(currentFont);
}

ctkFontButton::~ctkFontButton() = default;

QFont ctkFontButton::currentFont() const
{
  Q_D(const ctkFontButton);
  return d->Font;
}

void ctkFontButton::setCurrentFont(const QFont& newFont)
{
  Q_D(ctkFontButton);
  // An equal font ends here, so two objects that forward their changes to each other do not loop.
  if (newFont == d->Font)
  {
    return;
  }
  d->Font = newFont;
  d->updateText();
  emit currentFontChanged(d->Font);
}

void ctkFontButton::setFontTextFormat(const QString& fontTextFormat)
{
  Q_D(ctkFontButton);
  d->FontTextFormat = fontTextFormat;
  d->updateText();
}

QString ctkFontButton::fontTextFormat() const
{
  Q_D(const ctkFontButton);
  return d->FontTextFormat;
}

void ctkFontButton::browseFont()
{
  Q_D(ctkFontButton);
  bool ok = false;
  // Cancelling the dialog leaves ok false, and the returned font is then ignored.
  const QFont chosen = QFontDialog::getFont(&ok, d->Font, this);
  if (ok)
  {
    setCurrentFont(chosen);
  }
}
