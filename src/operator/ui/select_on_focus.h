// A number field that selects its whole content when it gets the focus, by the Tab key or a
// click alike: what the operator types then replaces the value shown ("123" gives 123), where
// it would otherwise be appended to it ("0,0" and "123" giving "0,0123").
#pragma once

class QLineEdit;

namespace ortavel {

void SelectAllOnFocus(QLineEdit& entry);

}  // namespace ortavel
