#pragma once
// Streaming a form from its definitions: those of every class from the first below TForm
// down to the form's own, ancestors first. Each sets properties, creates the child
// components it lists (with the form as owner), fills the published fields of the same
// names and binds events to published methods by name. Once all are read, the form is scaled
// once: fonts by pixels per inch, the controls and the client area by the text height.
class TForm;

void ReadFormDefinitions(TForm& Form);
