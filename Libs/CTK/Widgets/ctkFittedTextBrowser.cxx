/*
 * Shows rich text at its full height without a vertical scroll bar, by telling layouts the height
 * the text needs for a width. heightForWidth() measures a copy of the document and caches the
 * result; sizeHint() and minimumSizeHint() take their height from it. A change of text, font or
 * style clears the cache, and a change of width asks for a new layout pass. updateText() rebuilds
 * the shown HTML from the stored text and flags, and a click on its details link arrives in
 * setSource(), which flips the state.
 */
#include "ctkFittedTextBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHash>
#include <QScrollBar>
#include <QResizeEvent>
#include <QTextDocument>

#include <cmath>

namespace
{
// Written into the link by updateText() and compared in setSource() after a trip through QUrl, so
// it must be a form QUrl gives back unchanged, for example with a lower-case scheme.
const char* const ToggleLink = "ctk-fitted-text-browser:toggle";
}

class ctkFittedTextBrowserPrivate
{
  Q_DECLARE_PUBLIC(ctkFittedTextBrowser);

protected:
  ctkFittedTextBrowser* const q_ptr;

public:
  explicit ctkFittedTextBrowserPrivate(ctkFittedTextBrowser& object)
    : q_ptr(&object)
  {
  }
  void updateText();

  QString CollapsibleText;
  bool Collapsible = false;
  bool Collapsed = true;
  QString ShowDetailsText = ctkFittedTextBrowser::tr("Show details...");
  QString HideDetailsText = ctkFittedTextBrowser::tr("Hide details.");
  // Layout heights of the document by text width: layouts ask for the same
  // widths many times; cleared when the text or the font changes.
  mutable QHash<int, int> HeightByTextWidth;
};

void ctkFittedTextBrowserPrivate::updateText()
{
  Q_Q(ctkFittedTextBrowser);
  if (!Collapsible)
  {
    q->setHtml(CollapsibleText);
    return;
  }
  QString text = CollapsibleText;
  // The summary is the text up to the first line break.
  int lineBreak = text.indexOf(QLatin1Char('\n'));
  // The earlier of the two kinds of break counts. For the text Done, a br tag, then See log, no
  // newline is found and the tag is at 4, so the collapsed view keeps the first 4 characters.
  const int htmlBreak = text.indexOf(QLatin1String("<br"), 0, Qt::CaseInsensitive);
  if (htmlBreak >= 0 && (lineBreak < 0 || htmlBreak < lineBreak))
  {
    lineBreak = htmlBreak;
  }
  // Without a break there is nothing to hide, so no link is added and Collapsed has no effect.
  if (lineBreak < 0)
  {
    q->setHtml(text);
    return;
  }
  // This arg() fills %1; %2 stays for the caption put in below.
  const QString link = QStringLiteral(" <a href=\"%1\">%2</a>").arg(QLatin1String(ToggleLink));
  if (Collapsed)
  {
    q->setHtml(text.left(lineBreak) + link.arg(ShowDetailsText));
  }
  else
  {
    q->setHtml(text + link.arg(HideDetailsText));
  }
}

//-----------------------------------------------------------------------------
ctkFittedTextBrowser::ctkFittedTextBrowser(QWidget* parent)
  : QTextBrowser(parent)
  , d_ptr(new ctkFittedTextBrowserPrivate(*this))
{
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The vertical policy Minimum makes the hinted height the least the text can do with, while
  // still letting it grow; the height-for-width flag makes layouts call heightForWidth().
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  connect(this, &QTextBrowser::textChanged, this, &ctkFittedTextBrowser::heightForWidthMayHaveChanged);
}

ctkFittedTextBrowser::~ctkFittedTextBrowser() = default;

void ctkFittedTextBrowser::setCollapsibleText(const QString& text)
{
  Q_D(ctkFittedTextBrowser);
  d->CollapsibleText = text;
  d->updateText();
}

QString ctkFittedTextBrowser::collapsibleText() const
{
  Q_D(const ctkFittedTextBrowser);
  return d->CollapsibleText;
}

void ctkFittedTextBrowser::setCollapsible(bool collapsible)
{
  Q_D(ctkFittedTextBrowser);
  d->Collapsible = collapsible;
  d->updateText();
}

bool ctkFittedTextBrowser::collapsible() const
{
  Q_D(const ctkFittedTextBrowser);
  return d->Collapsible;
}

void ctkFittedTextBrowser::setCollapsed(bool collapsed)
{
  Q_D(ctkFittedTextBrowser);
  d->Collapsed = collapsed;
  d->updateText();
}

bool ctkFittedTextBrowser::collapsed() const
{
  Q_D(const ctkFittedTextBrowser);
  return d->Collapsed;
}

void ctkFittedTextBrowser::setShowDetailsText(const QString& text)
{
  Q_D(ctkFittedTextBrowser);
  d->ShowDetailsText = text;
  d->updateText();
}

QString ctkFittedTextBrowser::showDetailsText() const
{
  Q_D(const ctkFittedTextBrowser);
  return d->ShowDetailsText;
}

void ctkFittedTextBrowser::setHideDetailsText(const QString& text)
{
  Q_D(ctkFittedTextBrowser);
  d->HideDetailsText = text;
  d->updateText();
}

QString ctkFittedTextBrowser::hideDetailsText() const
{
  Q_D(const ctkFittedTextBrowser);
  return d->HideDetailsText;
}

bool ctkFittedTextBrowser::hasHeightForWidth() const
{
  return true;
}

int ctkFittedTextBrowser::heightForWidth(int width) const
{
  Q_D(const ctkFittedTextBrowser);
  const QMargins margins = contentsMargins();
  // Kept at 1 or more, since a text width of -1 tells QTextDocument not to wrap. At width 204 with
  // margins of 2, the text is measured at 200; a document 61.3 high is cached as 62, and 66 is
  // returned.
  const int textWidth = qMax(1, width - margins.left() - margins.right());
  auto cached = d->HeightByTextWidth.constFind(textWidth);
  if (cached == d->HeightByTextWidth.constEnd())
  {
    if (d->HeightByTextWidth.size() >= 64)
    {
      // A window resized by hand asks for many widths: keep only recent ones.
      d->HeightByTextWidth.clear();
    }
    // The copy is laid out at the asked width, the shown document keeps its
    // own. Its parent is this browser, so that its images are found as the
    // browser finds them (resources, search paths).
    QScopedPointer<QTextDocument> doc(document()->clone(const_cast<ctkFittedTextBrowser*>(this)));
    doc->setTextWidth(textWidth);
    cached = d->HeightByTextWidth.insert(textWidth, static_cast<int>(std::ceil(doc->size().height())));
  }
  return cached.value() + margins.top() + margins.bottom();
}

QSize ctkFittedTextBrowser::sizeHint() const
{
  QSize hint = QTextBrowser::sizeHint();
  hint.setHeight(heightForWidth(width() > 0 ? width() : hint.width()));
  return hint;
}

QSize ctkFittedTextBrowser::minimumSizeHint() const
{
  QSize hint = QTextBrowser::minimumSizeHint();
  hint.setHeight(heightForWidth(width() > 0 ? width() : hint.width()));
  return hint;
}

void ctkFittedTextBrowser::heightForWidthMayHaveChanged()
{
  Q_D(ctkFittedTextBrowser);
  d->HeightByTextWidth.clear();
  updateGeometry();
}

void ctkFittedTextBrowser::changeEvent(QEvent* e)
{
  QTextBrowser::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
  {
    heightForWidthMayHaveChanged();
  }
}

void ctkFittedTextBrowser::resizeEvent(QResizeEvent* e)
{
  QTextBrowser::resizeEvent(e);
  // The needed height depends on the width, so a change of height alone asks for no new pass;
  // otherwise the layout's own answer would trigger another one.
  if (e->oldSize().width() != width())
  {
    updateGeometry();
  }
}

void ctkFittedTextBrowser::setSource(const QUrl& name)
{
  Q_D(ctkFittedTextBrowser);
  // Handled before the base class, which would try to load the link as a document.
  if (name.toString() == QLatin1String(ToggleLink))
  {
    setCollapsed(!d->Collapsed);
    return;
  }
  QTextBrowser::setSource(name);
}
