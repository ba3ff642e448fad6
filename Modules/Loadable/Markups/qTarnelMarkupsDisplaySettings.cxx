/*
 * Copies the default display properties of markups between a display node and the user settings.
 * One table pairs every settings key with a function for each direction, and read() and write()
 * both walk that table, so the two cannot disagree about keys or their order. Both pick the
 * settings object through userSettings(), which falls back to one made on the spot when no
 * application provides it.
 */
#include "qTarnelMarkupsDisplaySettings.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelSettingsUtils.h>

#include <vtkKSDLMarkupsDisplayNode.h>

#include <vtkTextProperty.h>

#include <QColor>
#include <QScopedPointer>
#include <QSettings>
#include <QVariant>

#include <functional>
#include <vector>

namespace
{
/// The application's user settings, or without an application \a own made
/// on the default file. A settings object of its own made while the
/// application's holds values not written yet would rewrite the file at once.
QSettings& userSettings(QScopedPointer<QSettings>& own)
{
  // The fallback object is handed to the caller's scoped pointer, because the returned reference
  // has to stay valid after this function ends. When the application's settings are used, that
  // pointer stays null and nothing is deleted.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->userSettings())
  {
    return *app->userSettings();
  }
  own.reset(new QSettings);
  return *own;
}

// Expects channels from 0 to 1 and drops no alpha, since the node's colour has none. QColor keeps
// 16 bits per channel, so a value may come back slightly rounded: 0.1 is kept as 6554/65535, about
// 0.10001.
QColor toColor(const double rgb[3])
{
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0);
}

/// One key of the default display settings: how to write it from a display
/// node and how to read it into one.
struct DisplaySetting
{
  // The full key with its group, as in "Markups/Opacity"; it points to a string literal and is not
  // owned.
  const char* Key;
  // The direction is seen from the settings: Write takes the value out of the node to be stored,
  // Read puts a stored value into the node.
  std::function<QVariant(vtkKSDLMarkupsDisplayNode*)> Write;
  std::function<void(vtkKSDLMarkupsDisplayNode*, const QVariant&)> Read;
};

// The cast stores true or false whatever number type the getter returns. On reading, toBool() also
// handles the text an ini file gives back: "false", "0" and an empty text are false, other text is
// true.
#define MARKUPS_BOOL_SETTING(key, property)                                                            \
  DisplaySetting                                                                                       \
  {                                                                                                    \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(static_cast<bool>(n->Get##property())); }, \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) { n->Set##property(v.toBool()); }            \
  }
#define MARKUPS_DOUBLE_SETTING(key, property)                                                 \
  DisplaySetting                                                                              \
  {                                                                                           \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(n->Get##property()); },           \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) { n->Set##property(v.toDouble()); } \
  }
// The setter takes three separate channels, hence the unpacking of the QColor. The alpha that
// toColor() adds is ignored here.
#define MARKUPS_COLOR_SETTING(key, property)                                                 \
  DisplaySetting                                                                             \
  {                                                                                          \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(toColor(n->Get##property())); }, \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {                                  \
        const QColor c = v.value<QColor>();                                                  \
        n->Set##property(c.redF(), c.greenF(), c.blueF());                                   \
      }                                                                                      \
  }

/// The keys, in the order both operations take them.
const std::vector<DisplaySetting>& displaySettings()
{
  // Built once, on the first call, and shared by both directions afterwards. A new property needs
  // one entry here and nothing in read() or write(). The key and the property may differ in name:
  // "Markups/UnselectedColor" goes with Color, not with a property called UnselectedColor.
  static const std::vector<DisplaySetting> settings = {
    { "Markups/SnapMode",
      [](vtkKSDLMarkupsDisplayNode* n) {
        // Modes are stored by name rather than by number, so saved settings do not depend on the
        // numeric values of the enumeration.
        return QVariant(QString(vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(n->GetSnapMode())));
      },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        n->SetSnapMode(vtkKSDLMarkupsDisplayNode::GetSnapModeFromString(v.toString().toUtf8().constData()));
      } },
    MARKUPS_BOOL_SETTING("Markups/FillVisibility", FillVisibility),
    MARKUPS_BOOL_SETTING("Markups/OutlineVisibility", OutlineVisibility),
    MARKUPS_DOUBLE_SETTING("Markups/FillOpacity", FillOpacity),
    MARKUPS_DOUBLE_SETTING("Markups/OutlineOpacity", OutlineOpacity),
    MARKUPS_DOUBLE_SETTING("Markups/TextScale", TextScale),
    { "Markups/GlyphType", [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(QString(n->GetGlyphTypeAsString())); },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        const int type = vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(v.toString().toUtf8().constData());
        // A name the display node does not know gives the square.
        n->SetGlyphType(type == 0 ? vtkKSDLMarkupsDisplayNode::Square2D : type);
      } },
    MARKUPS_DOUBLE_SETTING("Markups/GlyphScale", GlyphScale),
    MARKUPS_DOUBLE_SETTING("Markups/GlyphSize", GlyphSize),
    MARKUPS_BOOL_SETTING("Markups/UseGlyphScale", UseGlyphScale),
    MARKUPS_BOOL_SETTING("Markups/SliceProjection", SliceProjection),
    MARKUPS_BOOL_SETTING("Markups/SliceProjectionUseFiducialColor", SliceProjectionUseFiducialColor),
    MARKUPS_BOOL_SETTING("Markups/SliceProjectionOutlinedBehindSlicePlane", SliceProjectionOutlinedBehindSlicePlane),
    MARKUPS_COLOR_SETTING("Markups/SliceProjectionColor", SliceProjectionColor),
    MARKUPS_DOUBLE_SETTING("Markups/SliceProjectionOpacity", SliceProjectionOpacity),
    { "Markups/CurveLineSizeMode",
      [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(QString(n->GetCurveLineSizeModeAsString())); },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        n->SetCurveLineSizeMode(
          vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeFromString(v.toString().toUtf8().constData()));
      } },
    MARKUPS_DOUBLE_SETTING("Markups/LineThickness", LineThickness),
    MARKUPS_DOUBLE_SETTING("Markups/LineDiameter", LineDiameter),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingStart", LineColorFadingStart),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingEnd", LineColorFadingEnd),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingSaturation", LineColorFadingSaturation),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingHueOffset", LineColorFadingHueOffset),
    MARKUPS_BOOL_SETTING("Markups/OccludedVisibility", OccludedVisibility),
    MARKUPS_DOUBLE_SETTING("Markups/OccludedOpacity", OccludedOpacity),
    { "Markups/TextProperty",
      [](vtkKSDLMarkupsDisplayNode* n) {
        // The whole text property is packed into one string under one key.
        return QVariant(
          QString::fromStdString(vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(n->GetTextProperty())));
      },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        // Changes the text property object the node already has instead of giving it another one.
        vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(v.toString().toStdString(), n->GetTextProperty());
      } },
    MARKUPS_COLOR_SETTING("Markups/SelectedColor", SelectedColor),
    MARKUPS_COLOR_SETTING("Markups/UnselectedColor", Color),
    MARKUPS_COLOR_SETTING("Markups/ActiveColor", ActiveColor),
    MARKUPS_DOUBLE_SETTING("Markups/Opacity", Opacity),
    MARKUPS_DOUBLE_SETTING("Markups/InteractionHandleScale", InteractionHandleScale),
  };
  return settings;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelMarkupsDisplaySettings::read(vtkKSDLMarkupsDisplayNode* node)
{
  // Has to outlive the loop, as the reference below may point into it.
  QScopedPointer<QSettings> own;
  QSettings& settings = userSettings(own);
  for (const DisplaySetting& setting : displaySettings())
  {
    // Without this test an absent key would yield an invalid QVariant, which converts to false,
    // 0.0 or black and would wipe the node's own value.
    if (settings.contains(setting.Key))
    {
      setting.Read(node, settings.value(setting.Key));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsDisplaySettings::write(vtkKSDLMarkupsDisplayNode* node)
{
  QScopedPointer<QSettings> own;
  QSettings& settings = userSettings(own);
  for (const DisplaySetting& setting : displaySettings())
  {
    // Goes through the keys in table order whether or not the settings held them before, so a file
    // with a single key ends up with the complete set.
    qTarnelSettingsUtils::setValueIfChanged(settings, setting.Key, setting.Write(node));
  }
}
