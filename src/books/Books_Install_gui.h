// Installs the rows of the services table that the field books, record
// books and reports supply.
#pragma once

namespace brolvex {
void Install_Books_Services();
}
