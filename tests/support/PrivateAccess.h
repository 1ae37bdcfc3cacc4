// Access to a private static member from a test, without changing the class: an
// explicit template instantiation may name private members, and it stores the
// member's address where the test can reach it.
//
//   QORVRI_PRIVATE_STATIC(AttributesAsList, QORMisc, GetAttributesAsList,
//                         int (*)(const char*, QORRawCollPV&));
//   ... qorvri::test::Private<AttributesAsList>::get()("file", lines);
#pragma once

namespace qorvri::test {

template <typename Tag>
struct Private {
  static typename Tag::type& get() {
    static typename Tag::type value;
    return value;
  }
};

template <typename Tag, typename Tag::type Member>
struct PrivateStealer {
  PrivateStealer() { Private<Tag>::get() = Member; }
  static PrivateStealer instance;
};
template <typename Tag, typename Tag::type Member>
PrivateStealer<Tag, Member> PrivateStealer<Tag, Member>::instance;

}  // namespace qorvri::test

#define QORVRI_PRIVATE_STATIC(TagName, Class, Member, Signature) \
  struct TagName {                                               \
    using type = Signature;                                      \
  };                                                             \
  template struct ::qorvri::test::PrivateStealer<TagName, &Class::Member>
