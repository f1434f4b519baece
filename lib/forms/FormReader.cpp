/*
 * Walks a form's class chain, parses each definition it finds and applies it to the live form
 * through one shared TReader. ReadChildren recurses down the definition tree, while FCreated
 * gathers the controls of all definitions so that Scale can resize them together. Scale must run
 * once and last, since it multiplies bounds and font heights in place. A bad property, class or
 * published field throws and leaves the form unscaled.
 */
#include "forms/FormReader.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "forms/ClassRegistry.h"
#include "forms/DefinitionParser.h"
#include "forms/Form.h"
#include "forms/Look.h"
#include "forms/PropertyValues.h"
#include "forms/Resources.h"
#include "forms/Screen.h"
#include "graphics/FontEngine.h"
#include "objects/Format.h"

namespace {

std::string UpperCase(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Text;
}

[[noreturn]] void ReadingFailed(const TComponent& Component, const std::string& Property,
                                const AnsiString& Why) {
  throw EReadError(
      Format(Messages::ErrorReading, Component.Name().c_str(), ".", Property.c_str(), Why.c_str()));
}

// Reads every definition of a form's class chain into it, then scales the form once.
class TReader {
 public:
  explicit TReader(TForm& Form) : FForm(Form) {}

  // The form is renamed before its properties are read, so an error message carries the new name.
  // With several definitions in the chain, each renames it again.
  void Read(const TDefinitionObject& Root) {
    FForm.SetName(Screen->UniqueFormName(AnsiString(Root.Name), &FForm));
    ReadProperties(FForm, Root);
    ReadChildren(FForm, Root);
  }

  // Fonts follow the screen's pixels per inch, and the controls of every definition read the
  // font's text height. The client area keeps its designed size at the definition's frame,
  // scaled as the controls are, so that none falls outside; the outer size adds the frame at
  // the screen's density.
  void Scale() {
    int screenPpi = Screen->PixelsPerInch();
    // A definition density of zero or less counts as the screen's, which leaves the fonts alone.
    // From 96 to 120 pixels per inch, a font height of -16 becomes -20.
    int definitionPpi = FForm.PixelsPerInch() > 0 ? FForm.PixelsPerInch() : screenPpi;
    if (screenPpi != definitionPpi) {
      TFont* font = FForm.Font();
      font->SetHeight(MulDiv(font->Height(), screenPpi, definitionPpi));
      // A control that uses the form's own font object is skipped, or that font would be scaled
      // again for each such control.
      for (TControl* control : FCreated)
        if (control->Font() != font)
          control->Font()->SetHeight(MulDiv(control->Font()->Height(), screenPpi, definitionPpi));
    }
    // The frame comes off before scaling because it does not grow with the text: at 96 pixels per
    // inch an outer width of 268 holds a client width of 260.
    TPoint designedFrame = Look::FrameSize(Look::MetricsFor(definitionPpi));
    int clientWidth = std::max(0, FForm.Width() - designedFrame.X);
    int clientHeight = std::max(0, FForm.Height() - designedFrame.Y);
    int designed = FForm.TextHeight();
    // Measured only after the font heights are set, so the ratio already includes the change of
    // density. With 13 designed and 16 measured, a Left of 26 becomes 32 and a client width of 260
    // becomes 320. Bounds are relative to the parent, so a nested control is multiplied once like
    // the others.
    int measured = FForm.Font()->Face().TextHeight();
    if (designed > 0 && measured != designed) {
      for (TControl* control : FCreated)
        control->SetBounds(MulDiv(control->Left(), measured, designed),
                           MulDiv(control->Top(), measured, designed),
                           MulDiv(control->Width(), measured, designed),
                           MulDiv(control->Height(), measured, designed));
      clientWidth = MulDiv(clientWidth, measured, designed);
      clientHeight = MulDiv(clientHeight, measured, designed);
    }
    TPoint frame = Look::FrameSize();
    // Left and Top stay unscaled. While the form is loading, this neither moves the native window
    // nor calls Resize; Create moves the window afterwards.
    FForm.SetBounds(FForm.Left(), FForm.Top(), clientWidth + frame.X, clientHeight + frame.Y);
  }

 private:
  void ReadProperties(TControl& Control, const TDefinitionObject& Object) {
    for (const TDefinitionProperty& property : Object.Properties) {
      bool known = false;
      try {
        // A name starting with "On" is taken as an event, and its method is looked up on the form
        // even when the control is nested deeper.
        known = property.Name.rfind("On", 0) == 0
                    ? Control.BindEvent(property.Name, &FForm, ReadIdentifier(property.Value))
                    : Control.ReadProperty(property.Name, property.Value);
      } catch (const Exception& e) {
        ReadingFailed(Control, property.Name, e.Message());
      }
      if (!known) ReadingFailed(Control, property.Name, "Property does not exist");
    }
  }

  void ReadChildren(TWinControl& Parent, const TDefinitionObject& Object) {
    for (const TDefinitionObject& child : Object.Children) {
      TComponentFactory factory = FindComponentClass(child.ClassName);
      if (!factory) throw EReadError(Format("Class %s not found", child.ClassName.c_str()));
      TComponent* component = factory(&FForm);
      auto* control = dynamic_cast<TControl*>(component);
      if (!control) {
        delete component;
        throw EReadError(Format("Class %s is not a control", child.ClassName.c_str()));
      }
      // The name comes before the properties so that a failed one is reported under it. A control
      // without a published field of its name is accepted; a field that refuses the control is an
      // error.
      control->SetName(AnsiString(child.Name));
      control->SetParent(&Parent);
      if (const TPublishedField* field = FForm.ClassType().FindField(child.Name))
        if (!field->Assign(&FForm, control))
          ReadingFailed(*control, child.Name, Messages::InvalidPropertyValue);
      FCreated.push_back(control);
      ReadProperties(*control, child);
      if (auto* windowed = dynamic_cast<TWinControl*>(control))
        ReadChildren(*windowed, child);
      else if (!child.Children.empty())
        throw EReadError(Format("%s cannot hold other controls", child.Name.c_str()));
    }
  }

  TForm& FForm;
  std::vector<TControl*> FCreated;  // by every definition of the chain
};

}  // namespace

void ReadFormDefinitions(TForm& Form) {
  std::vector<const TClass*> chain;
  // The walk stops short of TForm, so a plain TForm has an empty chain and ends in EResNotFound.
  for (const TClass* c = &Form.ClassType(); c && c != &TForm::StaticClass(); c = c->Parent())
    chain.push_back(c);
  std::reverse(chain.begin(), chain.end());

  TReader reader(Form);
  bool found = false;
  for (const TClass* c : chain) {
    std::string name = UpperCase(c->Name());
    std::optional<std::string_view> text = FindResource(name);
    // A class without a definition is passed over; one definition anywhere in the chain is enough.
    if (!text) continue;
    found = true;
    reader.Read(ParseDefinition(*text, name));
  }
  if (!found) throw EResNotFound(Format(Messages::ResourceNotFound, Form.ClassName().c_str()));
  reader.Scale();
}
