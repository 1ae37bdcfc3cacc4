var indexSectionsWithContent =
{
  0: "q",
  1: "q"
};

var indexSectionNames =
{
  0: "all",
  1: "pages"
};

var indexSectionLabels =
{
  0: "All",
  1: "Pages"
};

