// Beast and Asio compiled once, here, rather than in every file that uses
// them (BOOST_BEAST_SEPARATE_COMPILATION, BOOST_ASIO_SEPARATE_COMPILATION):
// their heavy parts build beside the desk's own files.
#include <boost/asio/impl/src.hpp>
#include <boost/beast/src.hpp>
